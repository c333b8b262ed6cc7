/*
 * String helpers over std::string bytes with 1-based positions, as the header describes. Searches
 * return 0 when nothing is found, Copy clamps its range, and trimming drops bytes at or below the
 * blank. LowerCase and UpperCase change only ASCII letters. AnsiUpperCase decodes UTF-8 with
 * DecodeUtf8, upper-cases each code point by the user's locale and re-encodes it with AppendUtf8.
 * Utf8Length and Utf8Prefix count characters by their lead bytes and do not check that the
 * sequences are well formed.
 */
#include "Text.h"

#include <locale.h>
#include <wctype.h>

int Pos(std::string_view needle, std::string_view text) {
    if (needle.empty() || text.empty()) return 0;
    size_t p = text.find(needle);
    // find gives a 0-based index and the +1 makes it 1-based: "lo" in "hello" is at 3, so 4 is
    // returned.
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int PosEx(std::string_view needle, std::string_view text, int offset) {
    // An offset equal to the size still searches the last byte: PosEx("a", "ba", 2) searches from
    // index 1 and returns 2.
    if (needle.empty() || offset < 1 || static_cast<size_t>(offset) > text.size()) return 0;
    size_t p = text.find(needle, static_cast<size_t>(offset) - 1);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view text, int index, int count) {
    if (index < 1) index = 1;
    // Index is clamped before this check, so Copy("abc", 0, 2) gives "ab"; substr cuts a count
    // past the end, so Copy("abc", 2, 9) gives "bc".
    if (count < 1 || static_cast<size_t>(index) > text.size()) return std::string();
    return std::string(text.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count)));
}

static bool IsTrimmed(char c) {
    // The unsigned compare keeps UTF-8 bytes of 0x80 and above.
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
    // Stopping at b means an all-blank text ends with b == e and gives an empty string.
    while (e > b && IsTrimmed(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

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
    // A sequence cut off by the end of the text gives length 0.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // least rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = n;
    return cp;
}

static bool ContinuesUtf8(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t Utf8Length(std::string_view text) {
    size_t characters = 0;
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
    // The empty name takes LC_CTYPE from the environment; without a locale the text gets
    // ASCII-only UpperCase.
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!user) return UpperCase(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length;
        const char32_t cp = DecodeUtf8(text, i, length);
        if (length == 0) {
            // A byte that starts no valid sequence is copied as is, and decoding starts again at
            // the next byte.
            out += text[i++];
            continue;
        }
        const char32_t upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), user));
        // A result outside Unicode or in the surrogate range keeps the original code point.
        const bool character = upper <= 0x10FFFF && (upper < 0xD800 || upper > 0xDFFF);
        AppendUtf8(out, character ? upper : cp);
        i += length;
    }
    freelocale(user);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // The compare folds ASCII letters only.
    return LowerCase(a) == LowerCase(b);
}

std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from is treated as absent.
    size_t p = from.empty() ? std::string_view::npos : text.find(from);
    if (p == std::string_view::npos) return std::string(text);
    std::string r;
    r.reserve(text.size() - from.size() + to.size());
    r.append(text.substr(0, p)).append(to).append(text.substr(p + from.size()));
    return r;
}

bool StartsStr(std::string_view prefix, std::string_view text) {
    // substr clamps, so a text shorter than the prefix compares shorter and fails.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsStr(std::string_view suffix, std::string_view text) {
    // The size check comes first, because the unsigned subtraction would wrap around.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
