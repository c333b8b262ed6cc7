#include "SysUtils.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

// --- Texts -------------------------------------------------------------------------------

int Pos(std::string_view needle, std::string_view text) {
    if (needle.empty() || text.empty()) return 0;
    size_t p = text.find(needle);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int PosEx(std::string_view needle, std::string_view text, int offset) {
    if (needle.empty() || offset < 1 || static_cast<size_t>(offset) > text.size()) return 0;
    size_t p = text.find(needle, static_cast<size_t>(offset) - 1);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view text, int index, int count) {
    if (index < 1) index = 1;
    if (count < 1 || static_cast<size_t>(index) > text.size()) return std::string();
    return std::string(text.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count)));
}

static bool IsTrimmed(char c) {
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

bool SameText(std::string_view a, std::string_view b) {
    return LowerCase(a) == LowerCase(b);
}

std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    size_t p = from.empty() ? std::string_view::npos : text.find(from);
    if (p == std::string_view::npos) return std::string(text);
    std::string r;
    r.reserve(text.size() - from.size() + to.size());
    r.append(text.substr(0, p)).append(to).append(text.substr(p + from.size()));
    return r;
}

bool StartsStr(std::string_view prefix, std::string_view text) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsStr(std::string_view suffix, std::string_view text) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// --- Numbers -----------------------------------------------------------------------------

std::string IntToStr(long long value) {
    return std::to_string(value);
}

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
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    long long result;
    if (base == 16) {
        // A hexadecimal number may use all 32 bits and is taken as their signed value.
        result = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        if (negative) result = -result;
        if (result > INT_MAX || result < INT_MIN) return false;
    } else {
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
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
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

// The separator that follows the hours in a time format ("%T" and "%R" stand for "%H:%M:%S"
// and "%H:%M"); ':' where the format has none of one byte.
static char TimeSeparatorOf(std::string_view format) {
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        size_t k = i + 1;
        if (format[k] == 'E' || format[k] == 'O') ++k;
        if (k >= format.size()) break;
        char c = format[k];
        if (c == 'T' || c == 'R') return ':';
        if (c == 'H' || c == 'I' || c == 'k' || c == 'l') {
            unsigned char sep = k + 1 < format.size() ? format[k + 1] : 0;
            return sep > ' ' && sep < 0x7F && sep != '%' ? static_cast<char>(sep) : ':';
        }
        i = k;
    }
    return ':';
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
        const char* timeFormat = nl_langinfo_l(T_FMT, loc);
        if (timeFormat) s.TimeSeparator = TimeSeparatorOf(timeFormat);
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

static std::string WithSeparator(std::string text) {
    char sep = FormatSettings().DecimalSeparator;
    if (sep != '.')
        for (char& c : text)
            if (c == '.') c = sep;
    return text;
}

static std::string ToChars(double value, std::chars_format format, int precision) {
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Scientific form of the run-time library: d.dddddE+ddd with `precision` digits.
static std::string Scientific(double value, int precision) {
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
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (format == TFloatFormat::ffGeneral) return FloatToStr(value);
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    int decimals = digits;
    if (value != 0) {
        int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
        // Rounding to `precision` figures may carry into a new leading digit.
        std::string sci = ToChars(value, std::chars_format::scientific, precision - 1);
        size_t e = sci.find('e');
        if (e != std::string::npos) exponent = std::atoi(sci.c_str() + e + 1);
        if (exponent + 1 > precision) return Scientific(value, precision);
        decimals = std::min(digits, precision - (exponent + 1));
        if (decimals < 0) decimals = 0;
    }
    std::string s = ToChars(value, std::chars_format::fixed, decimals);
    if (decimals < digits) {
        if (decimals == 0) s += '.';
        s.append(static_cast<size_t>(digits - decimals), '0');
    }
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return WithSeparator(s);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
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
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

static void CivilFromDays(long long z, int& y, int& m, int& d) {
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
    return static_cast<double>(DaysFromCivil(year, month, day)) +
           (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second) {
    // Round to the millisecond first so that 0.99999 of a second never shows as :59.
    long long ms = std::llround(value * 86400000.0);
    long long days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    long long rest = ms - days * 86400000;
    CivilFromDays(days, year, month, day);
    long long secs = rest / 1000;
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

TDateTime UnixToDateTime(long long seconds) {
    return 25569.0 + static_cast<double>(seconds) / 86400.0;
}

TDateTime Now() {
    time_t t = time(nullptr);
    struct tm lt;
    localtime_r(&t, &lt);
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          lt.tm_sec);
}

static std::string Pad2(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

static size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c)
        ++n;
    return n;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    int y, mo, d, h, mi, s;
    DecodeDateTime(value, y, mo, d, h, mi, s);
    long long ms = std::llround(value * 86400000.0) % 1000;
    if (ms < 0) ms += 1000;
    const TFormatSettings& fs = FormatSettings();
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
        if (lc == 'a' && format.substr(i, 5).size() == 5 &&
            LowerCase(format.substr(i, 5)) == "am/pm") {
            out += h < 12 ? "am" : "pm";
            i += 5;
            continue;
        }
        size_t n = (lc >= 'a' && lc <= 'z') ? RunLength(format, i) : 1;
        switch (lc) {
            case 'y':
                out += n <= 2 ? Pad2(y % 100) : std::to_string(y);
                break;
            case 'm':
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
                if (n == 5) {
                    out += FormatDateTime(fs.ShortDateFormat, value);
                } else {
                    out += n == 1 ? std::to_string(d) : Pad2(d);
                }
                break;
            case 'h':
                out += n == 1 ? std::to_string(h) : Pad2(h);
                break;
            case 'n':
                out += n == 1 ? std::to_string(mi) : Pad2(mi);
                break;
            case 's':
                out += n == 1 ? std::to_string(s) : Pad2(s);
                break;
            case 'z': {
                std::string z = std::to_string(ms);
                while (n >= 3 && z.size() < 3)
                    z.insert(0, "0");
                out += z;
                break;
            }
            case 'c':
                out += FormatDateTime(fs.ShortDateFormat, value) + " " +
                       FormatDateTime(fs.LongTimeFormat, value);
                break;
            case 't':
                out += FormatDateTime(fs.LongTimeFormat, value);
                break;
            default:
                out.append(format.substr(i, n));
        }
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
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = LastSeparator(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return "";
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        dot = path.size();
    return std::string(path.substr(0, dot)) + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ApplicationExeName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ApplicationFolder() {
    return ExtractFilePath(ApplicationExeName());
}
