#include "FormatWidth.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "SysUtils.h"

// Texts are cut after this many characters, as the fixed buffer of the log tables did.
static constexpr size_t kMaxChars = 19;

// printf-style alignment: a positive width aligns right, a negative one left. Widths far
// beyond the cut only add blanks that are cut again, so they are not built.
static std::string Align(std::string text, int width) {
    size_t wanted = static_cast<size_t>(std::min(std::abs(static_cast<long long>(width)),
                                                 static_cast<long long>(text.size() + kMaxChars)));
    if (wanted > text.size()) {
        if (width > 0)
            text.insert(0, wanted - text.size(), ' ');
        else
            text.append(wanted - text.size(), ' ');
    }
    if (text.size() > kMaxChars) text.resize(kMaxChars);
    return text;
}

std::string FormatIntWidth(int value, int width) {
    return Align(std::to_string(value), width);
}

std::string FormatFloatWidth(int width, int decimals, double value) {
    // A double has at most 1074 fractional digits; more would only add zeros.
    int precision = std::clamp(decimals, 0, 1074);
    std::string text(static_cast<size_t>(precision) + 340, '\0');
    auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::fixed, precision);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    char separator = FormatSettings().DecimalSeparator;
    if (separator != '.')
        for (char& c : text)
            if (c == '.') c = separator;
    return Align(std::move(text), width);
}
