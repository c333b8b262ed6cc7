/*
 * Converts numbers to and from text. TryStrToInt and TryStrToFloat do all the parsing, and
 * StrToInt, StrToIntDef and StrToFloat only turn their failure into EConvertError or a fallback.
 * Parsing always expects ".", while every formatted result passes through WithSeparator, which
 * swaps "." for the FormatSettings decimal separator. Formatting writes through ToChars
 * (std::to_chars into a fixed buffer); FloatToStrF picks between a fixed form and Scientific, and
 * hands ffGeneral to FloatToStr.
 */
#include "Numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "FormatSettings.h"

std::string IntToStr(long long value) {
    return std::to_string(value);
}

bool TryStrToInt(std::string_view text, int& value) {
    size_t i = 0;
    // Only spaces are skipped, not tabs, and nothing may follow the number, not even a blank.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before any hexadecimal prefix, so "-$10" reads as -16 and "$-10" fails.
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
    // Also catches "", "+" and "$" with no digits after them.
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
        // Checking after every digit stops the magnitude at 32 bits, long before the unsigned long
        // long could overflow: the largest value multiplied is 0xFFFFFFFF.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    long long result;
    if (base == 16) {
        // A hexadecimal number may use all 32 bits and is taken as their signed value.
        result = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1; "-$80000000" negates INT_MIN to
        // 2147483648 and fails the range check.
        if (negative) result = -result;
        if (result > INT_MAX || result < INT_MIN) return false;
    } else {
        result = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        // "-2147483648" fits, while "2147483648" fails here although it passed the 32-bit check.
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
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);
    // std::from_chars accepts no leading "+", so the sign is taken off here and applied again when
    // the value is stored.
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
    // A mantissa with no digits, such as "." or "e5", fails; "5." and ".5" both pass.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything the grammar left over, as in "1.2.3" or "1e5x", fails.
    if (i != t.size()) return false;
    double v = 0;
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

static std::string WithSeparator(std::string text) {
    char sep = FormatSettings().DecimalSeparator;
    if (sep != '.')
        for (char& c : text)
            if (c == '.') c = sep;
    return text;
}

static std::string ToChars(double value, std::chars_format format, int precision) {
    // 400 characters hold the fixed form of the largest double with 18 decimals.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Scientific form of the run-time library: d.dddddE+ddd with `precision` digits.
static std::string Scientific(double value, int precision) {
    // precision - 1 decimals in the mantissa give precision significant digits: 123456 with
    // precision 3 becomes "1.23e+05", then "1.23E+005".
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
    // ffGeneral returns before digits is clamped: FloatToStr ignores both precision and digits.
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (format == TFloatFormat::ffGeneral) return FloatToStr(value);
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    int decimals = digits;
    // Zero, negative zero included, keeps all `digits` decimals.
    if (value != 0) {
        int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
        // Rounding to `precision` figures may carry into a new leading digit.
        std::string sci = ToChars(value, std::chars_format::scientific, precision - 1);
        size_t e = sci.find('e');
        if (e != std::string::npos) exponent = std::atoi(sci.c_str() + e + 1);
        // 99999 with precision 4 rounds to "1.000e+05", exponent 5, and 6 integer digits exceed 4,
        // so it comes out in scientific form.
        if (exponent + 1 > precision) return Scientific(value, precision);
        // 123.456 with precision 4 and digits 3: exponent 2 leaves 4 - 3 = 1 decimal, "123.5",
        // padded below to "123.500".
        decimals = std::min(digits, precision - (exponent + 1));
        if (decimals < 0) decimals = 0;
    }
    std::string s = ToChars(value, std::chars_format::fixed, decimals);
    if (decimals < digits) {
        // 12345 with precision 5 and digits 2 gets no decimals from to_chars, so "." and "00" are
        // added: "12345.00".
        if (decimals == 0) s += '.';
        s.append(static_cast<size_t>(digits - decimals), '0');
    }
    // A negative value that rounds to zero, such as -0.001 with 2 digits giving "-0.00", loses its
    // sign.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return WithSeparator(s);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Like %g with 15 significant digits: 1e20 gives "1e+20", rewritten below as "1E20", and
    // 1.5e-7 gives "1.5E-7", without "+" or leading exponent zeros.
    std::string s = ToChars(value, std::chars_format::general, 15);
    size_t e = s.find('e');
    if (e != std::string::npos) {
        int exponent = std::atoi(s.c_str() + e + 1);
        s = s.substr(0, e) + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
    }
    return WithSeparator(s);
}
