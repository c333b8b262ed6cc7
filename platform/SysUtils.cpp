/*
 * Provides one-based string helpers, number parsing and printing, TDateTime encoding and
 * formatting, and path helpers. Text is handled as bytes with ASCII case rules, except
 * AnsiUpperCase, which applies the user's locale to UTF-8 sequences. FormatSettings holds one
 * process-wide TFormatSettings read lazily from the user's LC_NUMERIC and LC_TIME, and FloatToStr,
 * FloatToStrF and FormatDateTime read it on each call. StrftimePieces and ConvertedFormat turn the
 * locale's C-library date and time formats into FormatDateTime's letter codes. A TDateTime counts
 * days from 1899-12-30, with the time of day as the fraction.
 */
#include "SysUtils.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// --- Texts -------------------------------------------------------------------------------

int Pos(std::string_view needle, std::string_view text) {
    // Positions are one-based and 0 means not found, so an empty needle or text also gives 0.
    // Example: Pos("b", "abc") is 2.
    if (needle.empty() || text.empty()) return 0;
    size_t p = text.find(needle);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int PosEx(std::string_view needle, std::string_view text, int offset) {
    // offset is one-based and must lie inside text. Example: PosEx("a", "aba", 2) searches from
    // index 1 and returns 3.
    if (needle.empty() || offset < 1 || static_cast<size_t>(offset) > text.size()) return 0;
    size_t p = text.find(needle, static_cast<size_t>(offset) - 1);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view text, int index, int count) {
    // An index below 1 is raised to 1, and substr cuts count at the end of text. Example:
    // Copy("hello", 4, 10) is "lo".
    if (index < 1) index = 1;
    if (count < 1 || static_cast<size_t>(index) > text.size()) return std::string();
    return std::string(text.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count)));
}

static bool IsTrimmed(char c) {
    // Every byte up to and including the space counts as a blank; bytes at 0x80 and above never
    // do, so UTF-8 text keeps its characters.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string TrimLeft(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsTrimmed(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && IsTrimmed(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsTrimmed(text[b]))
        ++b;
    while (e > b && IsTrimmed(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

// Changes ASCII letters only; bytes of UTF-8 sequences pass through unchanged.
std::string LowerCase(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string UpperCase(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// The code point of the UTF-8 sequence at text[i] and its length; length 0 where the bytes
// there are no well-formed sequence (overlong, surrogate, cut short, past U+10FFFF).
static char32_t DecodeUtf8(std::string_view text, size_t i, size_t& length) {
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are refused at once, and least rejects the remaining
    // overlong forms. Example: E0 80 80 decodes to 0, which is below 0x800, so length stays 0.
    length = 0;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    size_t n;
    char32_t cp, least;
    if (b < 0x80) {
        length = 1;
        return b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of text fails before any continuation byte is read.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = n;
    return cp;
}

static bool ContinuesUtf8(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t Utf8Length(std::string_view text) {
    size_t characters = 0;
    // Each byte that is not a continuation byte counts once, so a stray invalid lead byte also
    // counts as one character.
    for (char c : text)
        characters += !ContinuesUtf8(c);
    return characters;
}

std::string Utf8Prefix(std::string_view text, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!ContinuesUtf8(text[i]) && characters++ == count) return std::string(text.substr(0, i));
    return std::string(text);
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Callers pass code points up to U+10FFFF; the ranges choose 1 to 4 bytes with the UTF-8 lead
    // and continuation bits.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string AnsiUpperCase(std::string_view text) {
    // A private locale object reads the user's LC_CTYPE without changing the process locale; when
    // it cannot be built, only ASCII letters are raised.
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!user) return UpperCase(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length;
        const char32_t cp = DecodeUtf8(text, i, length);
        // A byte that starts no valid sequence is copied as it stands, and decoding resumes at the
        // next byte.
        if (length == 0) {
            out += text[i++];
            continue;
        }
        const char32_t upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), user));
        // A mapping outside Unicode or into the surrogate range is ignored and the character kept,
        // so AppendUtf8 only receives encodable values.
        const bool character = upper <= 0x10FFFF && (upper < 0xD800 || upper > 0xDFFF);
        AppendUtf8(out, character ? upper : cp);
        i += length;
    }
    freelocale(user);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // Compares case-insensitively for ASCII letters only.
    return LowerCase(a) == LowerCase(b);
}

std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would match at position 0 of any text, so it replaces nothing; otherwise only
    // the first match is replaced.
    size_t p = from.empty() ? std::string_view::npos : text.find(from);
    if (p == std::string_view::npos) return std::string(text);
    std::string r;
    r.reserve(text.size() - from.size() + to.size());
    r.append(text.substr(0, p)).append(to).append(text.substr(p + from.size()));
    return r;
}

bool StartsStr(std::string_view prefix, std::string_view text) {
    // substr stops at text's end, so a prefix longer than text compares against a shorter view and
    // fails. Note that the prefix comes first.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsStr(std::string_view suffix, std::string_view text) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// --- Numbers -----------------------------------------------------------------------------

std::string IntToStr(long long value) {
    return std::to_string(value);
}

// Accepts leading spaces, an optional sign, then decimal digits or hexadecimal after "$", "x" or
// "0x"; any trailing character, including a space, fails. Example: "-$FF" is -255.
bool TryStrToInt(std::string_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string_view rest = text.substr(i);
    int base = 10;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    if (rest.empty()) return false;
    unsigned long long magnitude = 0;
    for (char c : rest) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Stopping as soon as the value passes 32 bits keeps the 64-bit accumulator far from
        // overflow.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    long long result;
    if (base == 16) {
        // A hexadecimal number may use all 32 bits and is taken as their signed value.
        result = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        // Example: "$FFFFFFFF" reads as -1, and "-$FFFFFFFF" as 1.
        if (negative) result = -result;
        if (result > INT_MAX || result < INT_MIN) return false;
    } else {
        // The sign is applied before the range check, so "2147483648" fails while "-2147483648"
        // gives INT_MIN.
        result = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        if (result > INT_MAX || result < INT_MIN) return false;
    }
    value = static_cast<int>(result);
    return true;
}

int StrToInt(std::string_view text) {
    int value;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

int StrToIntDef(std::string_view text, int fallback) {
    int value;
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToFloat(std::string_view text, double& value) {
    // Only spaces are stripped, not other blanks; the point is always '.', whatever
    // DecimalSeparator holds.
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // Only digits, one point and an exponent: no "inf", "nan" or hexadecimal forms.
    size_t i = 0, digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    // A digit is needed before or after the point: "." and "e5" fail, while ".5" and "5." pass.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything after the number, such as a comma or a letter, fails the whole text.
    if (i != t.size()) return false;
    double v = 0;
    // The sign was removed above because from_chars accepts no leading '+'; it is applied again at
    // the end.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number we can hold.
        if (std::abs(v) > 1.0) return false;
        v = 0;
    } else if (ec != std::errc() || ptr != t.data() + t.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

double StrToFloat(std::string_view text) {
    double value;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

// A text of the locale's LC_TIME in UTF-8, whatever character set that locale uses; "" when
// it cannot be converted.
static std::string TimeLocaleText(nl_item item, locale_t loc) {
    // Text already in UTF-8 or plain ASCII is returned as it is; any other code set goes through
    // iconv.
    const char* text = nl_langinfo_l(item, loc);
    if (!text) return "";
    const std::string codeset = nl_langinfo_l(_NL_TIME_CODESET, loc);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return text;
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    // Each input byte gets four output bytes plus slack; when iconv runs out of room or meets an
    // invalid byte, the text becomes "".
    std::string in = text, out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    bool done = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!done) return "";
    // dstLeft is the unused tail, so this keeps only the converted bytes.
    out.resize(out.size() - dstLeft);
    return out;
}

namespace {

// A piece of a format in FormatDateTime's terms: a field ("dd", "ampm") or literal text.
struct FormatPiece {
    bool field;
    std::string text;
};

// Collects pieces so that neighbouring literals merge into one, which lets ConvertedFormat spot a
// lone separator between two fields.
struct FormatPieces {
    std::vector<FormatPiece> pieces;
    bool afterDropped = false;  // a conversion was left out right before

    void Field(const char* text) {
        pieces.push_back({true, text});
        afterDropped = false;
    }
    // Example: "%H %Z %M" becomes hh, " ", nn rather than keeping both blanks around the dropped
    // zone.
    void Literal(std::string_view text) {
        // A conversion left out between two blanks leaves one blank.
        if (afterDropped && !pieces.empty() && !pieces.back().field &&
            pieces.back().text.back() == ' ')
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
        afterDropped = false;
        if (text.empty()) return;
        // A literal following another literal extends it instead of starting a new piece.
        if (pieces.empty() || pieces.back().field) pieces.push_back({false, ""});
        pieces.back().text.append(text);
    }
    void Dropped() { afterDropped = true; }
};

}  // namespace

// The field of a conversion that stands for one value, padded with zeros or not; nullptr for
// the others.
static const char* SimpleField(char conversion, bool unpadded) {
    // The C library pads "%e", "%k" and "%l" with blanks, which FormatDateTime cannot do, so they
    // map to unpadded fields. Example: 'M' gives "nn", or "n" with the '-' flag.
    struct Simple {
        char conversion;
        const char* padded;
        const char* plain;
    };
    static const Simple kSimple[] = {
        {'d', "dd", "d"},      {'e', "d", "d"},       {'m', "mm", "m"},    {'b', "mmm", "mmm"},
        {'h', "mmm", "mmm"},   {'B', "mmmm", "mmmm"}, {'a', "ddd", "ddd"}, {'A', "dddd", "dddd"},
        {'Y', "yyyy", "yyyy"}, {'G', "yyyy", "yyyy"}, {'H', "hh", "h"},    {'I', "hh", "h"},
        {'k', "h", "h"},       {'l', "h", "h"},       {'M', "nn", "n"},    {'S', "ss", "s"},
    };
    for (const Simple& f : kSimple)
        if (f.conversion == conversion) return unpadded ? f.plain : f.padded;
    return nullptr;
}

// The pieces of a C-library date or time format. Fields FormatDateTime cannot pad with blanks
// or without zeros ("%e", "%-d", "%k") show unpadded; alternative digits ("%Od") show as plain
// ones and an alternative era's year ("%Ey") as the full year; depth bounds formats that name
// each other.
static void StrftimePieces(std::string_view format, const TLocaleTimeFormats& locale,
                           FormatPieces& out, int depth = 0) {
    // The locale's AM and PM strings decide whether %p becomes a field or is left out.
    const bool amPm = !locale.am.empty() || !locale.pm.empty();
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            size_t next = format.find('%', i);
            if (next == std::string_view::npos) next = format.size();
            out.Literal(format.substr(i, next - i));
            i = next;
            continue;
        }
        size_t k = i + 1;
        bool unpadded = false;
        // The '\0' test is needed because strchr also finds the string's terminator. Every flag
        // except '0' makes the field unpadded.
        while (k < format.size() && format[k] != '\0' && std::strchr("-_0^#", format[k]))
            unpadded |= format[k++] != '0';
        // A field width is skipped, since FormatDateTime has no way to show it.
        while (k < format.size() && format[k] >= '0' && format[k] <= '9')
            ++k;
        const bool era = k < format.size() && format[k] == 'E';
        if (k < format.size() && (format[k] == 'E' || format[k] == 'O')) ++k;
        // A format that ends inside a conversion ends the loop, and the unfinished conversion is
        // dropped.
        if (k >= format.size()) break;
        const char c = format[k];
        i = k + 1;
        // Composite conversions expand by recursion; stopping at depth 2 keeps a locale format
        // that names %r from recursing without end.
        auto expand = [&](std::string_view inner) {
            if (depth < 2) StrftimePieces(inner, locale, out, depth + 1);
        };
        if (const char* field = SimpleField(c, unpadded)) {
            out.Field(field);
            continue;
        }
        switch (c) {
            case 'y':
            case 'g':
                // A year of another era shows as the full year of ours, not as two digits.
                out.Field(era ? "yyyy" : "yy");
                break;
            case 'C': {
                // The century right before the year in the century is the whole year.
                const std::string_view rest = format.substr(i);
                // Example: "%C%y" becomes a single "yyyy" and skips the two characters "%y".
                const size_t skip = rest.starts_with("%y")                               ? 2
                                    : rest.starts_with("%Ey") || rest.starts_with("%Oy") ? 3
                                                                                         : 0;
                if (skip) {
                    out.Field("yyyy");
                    i += skip;
                } else {
                    out.Dropped();
                }
                break;
            }
            case 'p':
            case 'P':
                if (amPm)
                    out.Field("ampm");
                else
                    out.Dropped();
                break;
            case 'D':
                expand("%m/%d/%y");
                break;
            case 'F':
                expand("%Y-%m-%d");
                break;
            case 'T':
                expand("%H:%M:%S");
                break;
            case 'R':
                expand("%H:%M");
                break;
            case 'r':
                // %r uses the locale's 12-hour format when it has one.
                expand(locale.time12.empty() ? "%I:%M:%S %p" : locale.time12);
                break;
            case 'n':
            case 't':
                out.Literal(" ");
                break;
            case '%':
                out.Literal("%");
                break;
            default:
                out.Dropped();  // time zone, week or day numbers: nothing to show them
        }
    }
}

// A literal FormatDateTime passes through as it stands: ASCII without letters, digits,
// quotes or separators.
static bool PlainLiteral(std::string_view text) {
    // ':' and '/' are excluded because FormatDateTime would replace them with the separators.
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || std::isalnum(c) || std::strchr("/:'\"", c)) return false;
    }
    return true;
}

// A double quote goes in single quotes, everything else in double quotes.
static std::string QuotedLiteral(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const bool doubleQuote = text[i] == '"';
        // Example: a"b becomes "a"'"'"b", with a double-quoted 'a', a single-quoted '"' and a
        // double-quoted 'b'.
        size_t end = doubleQuote ? text.find_first_not_of('"', i) : text.find('"', i);
        if (end == std::string_view::npos) end = text.size();
        const char quote = doubleQuote ? '\'' : '"';
        out += quote;
        out.append(text.substr(i, end - i));
        out += quote;
        i = end;
    }
    return out;
}

// A C-library format in FormatDateTime's terms, with `placeholder` ("/" or ":") for the
// separator: the first mark that stands alone between two numbers; "" when no field is left.
static std::string ConvertedFormat(std::string_view format, const TLocaleTimeFormats& locale,
                                   char placeholder, char& separator) {
    FormatPieces converted;
    StrftimePieces(format, locale, converted);
    std::vector<FormatPiece>& pieces = converted.pieces;
    // Blanks at either end belonged to what was left out.
    if (!pieces.empty() && !pieces.front().field) {
        std::string& t = pieces.front().text;
        // When the text is all blanks, find_first_not_of gives npos and the whole text is erased.
        t.erase(0, t.find_first_not_of(' '));
        if (t.empty()) pieces.erase(pieces.begin());
    }
    if (!pieces.empty() && !pieces.back().field) {
        std::string& t = pieces.back().text;
        // When the text is all blanks, npos + 1 wraps to 0 and the whole text is erased.
        t.erase(t.find_last_not_of(' ') + 1);
        if (t.empty()) pieces.pop_back();
    }
    bool anyField = false;
    for (const FormatPiece& p : pieces)
        anyField |= p.field;
    // A format of literals only yields "", so the caller keeps its current format.
    if (!anyField) return "";
    // A number field: not a name and not AM/PM.
    auto number = [](const FormatPiece& p) {
        return p.field && p.text != "ampm" && p.text != "ddd" && p.text != "dddd" &&
               p.text != "mmm" && p.text != "mmmm";
    };
    bool ownSeparator = false;
    // Example: "%d.%m.%Y" gives dd, ".", mm, ".", yyyy, so the separator is '.' and the output is
    // "dd/mm/yyyy".
    for (size_t i = 1; i + 1 < pieces.size() && !ownSeparator; ++i) {
        const std::string& t = pieces[i].text;
        ownSeparator = number(pieces[i - 1]) && number(pieces[i + 1]) && t.size() == 1 &&
                       std::ispunct(static_cast<unsigned char>(t[0])) && t[0] != '"' &&
                       t[0] != '\'';
        if (ownSeparator) separator = t[0];
    }
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const FormatPiece& p = pieces[i];
        if (p.field) {
            // Two fields of one letter side by side would read as one longer field.
            if (i > 0 && pieces[i - 1].field && pieces[i - 1].text.back() == p.text.front())
                out += "\"\"";
            out += p.text;
        } else if (ownSeparator && p.text.size() == 1 && p.text[0] == separator) {
            out += placeholder;
        } else {
            out += PlainLiteral(p.text) ? p.text : QuotedLiteral(p.text);
        }
    }
    return out;
}

void ApplyLocaleTimeFormats(TFormatSettings& settings, const TLocaleTimeFormats& formats) {
    // Starting from the current separators means a format without a lone separator keeps them.
    char dateSeparator = settings.DateSeparator;
    char timeSeparator = settings.TimeSeparator;
    const std::string date = ConvertedFormat(formats.date, formats, '/', dateSeparator);
    const std::string time = ConvertedFormat(formats.time, formats, ':', timeSeparator);
    if (!date.empty()) {
        settings.ShortDateFormat = date;
        settings.DateSeparator = dateSeparator;
    }
    if (!time.empty()) {
        settings.LongTimeFormat = time;
        settings.TimeSeparator = timeSeparator;
    }
    // The AM and PM strings are replaced even when the locale gives them empty.
    settings.TimeAMString = formats.am;
    settings.TimePMString = formats.pm;
}

static TFormatSettings ReadUserSettings() {
    TFormatSettings s;
    // Each category on its own: a locale missing for one keeps the others.
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, loc);
        // Only a one-byte radix character is taken; a longer one leaves the default.
        if (radix && radix[0] && !radix[1]) s.DecimalSeparator = radix[0];
        freelocale(loc);
    }
    if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
        for (int m = 0; m < 12; ++m) {
            std::string shortName = TimeLocaleText(ABMON_1 + m, loc);
            std::string longName = TimeLocaleText(MON_1 + m, loc);
            // A name that is empty or fails conversion keeps the default.
            if (!shortName.empty()) s.ShortMonthNames[m] = shortName;
            if (!longName.empty()) s.LongMonthNames[m] = longName;
        }
        for (int d = 0; d < 7; ++d) {
            std::string shortName = TimeLocaleText(ABDAY_1 + d, loc);
            std::string longName = TimeLocaleText(DAY_1 + d, loc);
            if (!shortName.empty()) s.ShortDayNames[d] = shortName;
            if (!longName.empty()) s.LongDayNames[d] = longName;
        }
        ApplyLocaleTimeFormats(s, {TimeLocaleText(D_FMT, loc), TimeLocaleText(T_FMT, loc),
                                   TimeLocaleText(T_FMT_AMPM, loc), TimeLocaleText(AM_STR, loc),
                                   TimeLocaleText(PM_STR, loc)});
        freelocale(loc);
    }
    return s;
}

TFormatSettings& FormatSettings() {
    // Built once, on first use, from the user's locale; the language makes this initialisation
    // happen only once even with several threads.
    static TFormatSettings settings = ReadUserSettings();
    return settings;
}

void LoadUserFormatSettings() {
    // Replaces the whole object, so any change the program made through FormatSettings() is lost.
    FormatSettings() = ReadUserSettings();
}

static std::string WithSeparator(std::string text) {
    char sep = FormatSettings().DecimalSeparator;
    if (sep != '.')
        for (char& c : text)
            if (c == '.') c = sep;
    return text;
}

static std::string ToChars(double value, std::chars_format format, int precision) {
    // A conversion error yields "" instead of throwing.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Scientific form of the run-time library: d.dddddE+ddd with `precision` digits.
static std::string Scientific(double value, int precision) {
    // Example: 12345.678 with precision 4 gives "1.235e+04" from to_chars, then "1.235E+004"; 1000
    // gives "1E+003" once the trailing zeros are trimmed.
    std::string s = ToChars(value, std::chars_format::scientific, precision - 1);
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string exp = std::to_string(std::abs(exponent));
    while (exp.size() < 3)
        exp.insert(0, "0");
    return WithSeparator(mantissa) + "E" + (exponent < 0 ? "-" : "+") + exp;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // precision is held to the range 1 to 18; digits is held to 0 to 18 below.
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    // The general format ignores precision and digits.
    if (format == TFloatFormat::ffGeneral) return FloatToStr(value);
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    int decimals = digits;
    if (value != 0) {
        // The log10 estimate is corrected from the rounded scientific text, so 9.99 with precision
        // 2 counts as exponent 1.
        int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
        // Rounding to `precision` figures may carry into a new leading digit.
        std::string sci = ToChars(value, std::chars_format::scientific, precision - 1);
        size_t e = sci.find('e');
        if (e != std::string::npos) exponent = std::atoi(sci.c_str() + e + 1);
        // Too many integer digits switch to scientific form. Example: 123456 with precision 4 has
        // exponent 5, and 6 > 4 gives "1.235E+005".
        if (exponent + 1 > precision) return Scientific(value, precision);
        // Decimals are cut so that significant digits stay within precision. Example: 3.14159 with
        // precision 3 and digits 4 gets 2 decimals, "3.14", which is then padded to "3.1400".
        decimals = std::min(digits, precision - (exponent + 1));
        if (decimals < 0) decimals = 0;
    }
    std::string s = ToChars(value, std::chars_format::fixed, decimals);
    if (decimals < digits) {
        // Example: 12345.6 with precision 5 and digits 2 gets 0 decimals, so "12346" becomes
        // "12346.00".
        if (decimals == 0) s += '.';
        s.append(static_cast<size_t>(digits - decimals), '0');
    }
    // A value that rounds to zero loses its minus sign. Example: -0.001 with digits 2 gives
    // "-0.00", then "0.00".
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return WithSeparator(s);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Gives up to 15 significant digits without trailing zeros. Example: 1e20 becomes "1e+20",
    // then "1E20", and 1e-5 becomes "1E-5".
    std::string s = ToChars(value, std::chars_format::general, 15);
    size_t e = s.find('e');
    if (e != std::string::npos) {
        int exponent = std::atoi(s.c_str() + e + 1);
        s = s.substr(0, e) + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
    }
    return WithSeparator(s);
}

// --- Dates -------------------------------------------------------------------------------

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
static long long DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so each leap day falls at a year's end. Example: 1970-01-01 gives
    // 25569, the day UnixToDateTime(0) names.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

static void CivilFromDays(long long z, int& y, int& m, int& d) {
    // Inverts DaysFromCivil. Example: 25569 traces back to 1970-01-01.
    z += 719468 - 25569;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Fields are not range-checked. Example: 1970-01-01 12:00:00 is 25569.5.
    return static_cast<double>(DaysFromCivil(year, month, day)) +
           (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second) {
    // Round to the millisecond first so that 0.99999 of a second never shows as :59.
    long long ms = std::llround(value * 86400000.0);
    // Floor division keeps the time of day counting forward from midnight before 1899-12-30.
    // Example: -0.25 is day -1 at 18:00.
    long long days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    long long rest = ms - days * 86400000;
    CivilFromDays(days, year, month, day);
    long long secs = rest / 1000;
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

TDateTime UnixToDateTime(long long seconds) {
    // Whole seconds are taken as they stand, with no time-zone shift.
    return 25569.0 + static_cast<double>(seconds) / 86400.0;
}

TDateTime Now() {
    // Local time to the whole second.
    time_t t = time(nullptr);
    struct tm lt;
    localtime_r(&t, &lt);
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          lt.tm_sec);
}

static std::string Pad2(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// Runs are case-insensitive. Example: "Mmm" is one run of 3.
static size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c)
        ++n;
    return n;
}

// An AM/PM field anywhere outside quotes puts every hour of the format on the 12-hour clock.
static bool TwelveHourClock(std::string_view format) {
    // Quoted text is skipped; an unmatched quote ends the search with false.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\'' || format[i] == '"') {
            i = format.find(format[i], i + 1);
            if (i == std::string_view::npos) return false;
        } else if (LowerCase(format.substr(i, 5)) == "am/pm" ||
                   LowerCase(format.substr(i, 4)) == "ampm") {
            return true;
        }
    }
    return false;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    int y, mo, d, h, mi, s;
    DecodeDateTime(value, y, mo, d, h, mi, s);
    const long long allMs = std::llround(value * 86400000.0);
    long long ms = allMs % 1000;
    if (ms < 0) ms += 1000;
    const long long days = allMs >= 0 ? allMs / 86400000 : -((-allMs + 86399999) / 86400000);
    // Example: day 25569 gives 25575 % 7 = 4, a Thursday.
    const int weekday = static_cast<int>(((days + 6) % 7 + 7) % 7);  // 0 Sunday; day 0 a Saturday
    const TFormatSettings& fs = FormatSettings();
    // Example: with a 12-hour format, 13:05 shows hour 1 and 00:30 shows hour 12.
    const int hour = TwelveHourClock(format) ? (h % 12 == 0 ? 12 : h % 12) : h;
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Quoted text is copied without its quotes; an unmatched quote runs to the end of the
        // format.
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '/') {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        // "am/pm" always writes a lower-case "am" or "pm", whereas "ampm" writes the locale
        // strings from the settings.
        if (lc == 'a' && format.substr(i, 5).size() == 5 &&
            LowerCase(format.substr(i, 5)) == "am/pm") {
            out += h < 12 ? "am" : "pm";
            i += 5;
            continue;
        }
        if (lc == 'a' && LowerCase(format.substr(i, 4)) == "ampm") {
            out += h < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        // Letters are taken as whole runs; any other character is taken one at a time.
        size_t n = (lc >= 'a' && lc <= 'z') ? RunLength(format, i) : 1;
        switch (lc) {
            case 'y':
                // Runs of 1 or 2 both give two digits, and 3 or more give the full year.
                out += n <= 2 ? Pad2(y % 100) : std::to_string(y);
                break;
            case 'm':
                // An "m" run of at most two right after an hour means minutes, with blanks, ':' or
                // earlier minutes allowed between. So "hh:mm" shows minutes and "mm/dd" shows
                // months; four or more m give the long month name.
                if (afterHour && n <= 2) {
                    out += n == 1 ? std::to_string(mi) : Pad2(mi);
                } else if (n == 1) {
                    out += std::to_string(mo);
                } else if (n == 2) {
                    out += Pad2(mo);
                } else if (n == 3) {
                    out += fs.ShortMonthNames[mo - 1];
                } else {
                    out += fs.LongMonthNames[mo - 1];
                }
                break;
            case 'd':
                // "ddddd" is the short date format; a run of six or more d falls to the last
                // branch and shows two digits.
                if (n == 5) {
                    out += FormatDateTime(fs.ShortDateFormat, value);
                } else if (n == 3) {
                    out += fs.ShortDayNames[weekday];
                } else if (n == 4) {
                    out += fs.LongDayNames[weekday];
                } else {
                    out += n == 1 ? std::to_string(d) : Pad2(d);
                }
                break;
            case 'h':
                out += n == 1 ? std::to_string(hour) : Pad2(hour);
                break;
            case 'n':
                out += n == 1 ? std::to_string(mi) : Pad2(mi);
                break;
            case 's':
                out += n == 1 ? std::to_string(s) : Pad2(s);
                break;
            case 'z': {
                // Three or more z pad the milliseconds to three digits. Example: 5 ms shows "005"
                // for "zzz" and "5" for "z".
                std::string z = std::to_string(ms);
                while (n >= 3 && z.size() < 3)
                    z.insert(0, "0");
                out += z;
                break;
            }
            case 'c':
                // A run of several "c" still writes the date and time once.
                out += FormatDateTime(fs.ShortDateFormat, value) + " " +
                       FormatDateTime(fs.LongTimeFormat, value);
                break;
            case 't':
                out += FormatDateTime(fs.LongTimeFormat, value);
                break;
            default:
                // A letter with no meaning is copied as its whole run.
                out.append(format.substr(i, n));
        }
        // Blanks, ':' and minutes keep the hour context, so the "mm" in "hh mm" still means
        // minutes.
        if (lc == 'h')
            afterHour = true;
        else if (lc != ' ' && lc != ':' && !(lc == 'm' && afterHour))
            afterHour = false;
        i += n;
    }
    return out;
}

// --- File names and files ----------------------------------------------------------------

// A backslash is an ordinary character of a file name.
static size_t LastSeparator(std::string_view path) {
    return path.rfind('/');
}

std::string ExtractFilePath(std::string_view path) {
    size_t p = LastSeparator(path);
    // The result keeps the separator. Example: "/a/b.txt" gives "/a/".
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = LastSeparator(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count. Example: "/a.b/c" has no extension, and "x.tar.gz"
    // gives ".gz".
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return "";
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        dot = path.size();
    // Example: "a/b.txt" with ".ini" gives "a/b.ini"; a name without an extension has ext
    // appended.
    return std::string(path.substr(0, dot)) + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    // An empty path becomes "/".
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    // A path made only of slashes keeps one.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

bool FileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a regular file counts as a file.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ApplicationExeName() {
    char buf[4096];
    // One byte is held back, so a longer path is cut to 4095 bytes; any failure gives "".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ApplicationFolder() {
    // The result ends with "/", or is "" when the executable's path is unknown.
    return ExtractFilePath(ApplicationExeName());
}
