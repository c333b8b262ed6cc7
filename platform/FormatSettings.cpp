#include "FormatSettings.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

// A text of the locale's LC_TIME in UTF-8, whatever character set that locale uses; "" when
// it cannot be converted.
static std::string TimeLocaleText(nl_item item, locale_t loc) {
    const char* text = nl_langinfo_l(item, loc);
    if (!text) return "";
    const std::string codeset = nl_langinfo_l(_NL_TIME_CODESET, loc);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return text;
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string in = text, out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    bool done = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!done) return "";
    out.resize(out.size() - dstLeft);
    return out;
}

namespace {

// A piece of a format in FormatDateTime's terms: a field ("dd", "ampm") or literal text.
struct FormatPiece {
    bool field;
    std::string text;
};

struct FormatPieces {
    std::vector<FormatPiece> pieces;
    bool afterDropped = false;  // a conversion was left out right before

    void Field(const char* text) {
        pieces.push_back({true, text});
        afterDropped = false;
    }
    void Literal(std::string_view text) {
        // A conversion left out between two blanks leaves one blank.
        if (afterDropped && !pieces.empty() && !pieces.back().field &&
            pieces.back().text.back() == ' ')
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
        afterDropped = false;
        if (text.empty()) return;
        if (pieces.empty() || pieces.back().field) pieces.push_back({false, ""});
        pieces.back().text.append(text);
    }
    void Dropped() { afterDropped = true; }
};

}  // namespace

// The field of a conversion that stands for one value, padded with zeros or not; nullptr for
// the others.
static const char* SimpleField(char conversion, bool unpadded) {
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
        while (k < format.size() && format[k] != '\0' && std::strchr("-_0^#", format[k]))
            unpadded |= format[k++] != '0';
        while (k < format.size() && format[k] >= '0' && format[k] <= '9')
            ++k;
        const bool era = k < format.size() && format[k] == 'E';
        if (k < format.size() && (format[k] == 'E' || format[k] == 'O')) ++k;
        if (k >= format.size()) break;
        const char c = format[k];
        i = k + 1;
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
        t.erase(0, t.find_first_not_of(' '));
        if (t.empty()) pieces.erase(pieces.begin());
    }
    if (!pieces.empty() && !pieces.back().field) {
        std::string& t = pieces.back().text;
        t.erase(t.find_last_not_of(' ') + 1);
        if (t.empty()) pieces.pop_back();
    }
    bool anyField = false;
    for (const FormatPiece& p : pieces)
        anyField |= p.field;
    if (!anyField) return "";
    // A number field: not a name and not AM/PM.
    auto number = [](const FormatPiece& p) {
        return p.field && p.text != "ampm" && p.text != "ddd" && p.text != "dddd" &&
               p.text != "mmm" && p.text != "mmmm";
    };
    bool ownSeparator = false;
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
    settings.TimeAMString = formats.am;
    settings.TimePMString = formats.pm;
}

static TFormatSettings ReadUserSettings() {
    TFormatSettings s;
    // Each category on its own: a locale missing for one keeps the others.
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, loc);
        if (radix && radix[0] && !radix[1]) s.DecimalSeparator = radix[0];
        freelocale(loc);
    }
    if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
        for (int m = 0; m < 12; ++m) {
            std::string shortName = TimeLocaleText(ABMON_1 + m, loc);
            std::string longName = TimeLocaleText(MON_1 + m, loc);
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
    static TFormatSettings settings = ReadUserSettings();
    return settings;
}

void LoadUserFormatSettings() {
    FormatSettings() = ReadUserSettings();
}
