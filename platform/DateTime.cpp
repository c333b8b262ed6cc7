/*
 * Converts between civil dates and TDateTime day counts, and renders them as text following a
 * format string and the shared FormatSettings. DaysFromCivil and CivilFromDays are inverse
 * day-count conversions on the proleptic Gregorian calendar. EncodeDateTime adds the time of day
 * as a fraction, and DecodeDateTime splits a value back into fields. FormatDateTime decodes the
 * value once, then walks the format field by field, calling itself for the short-date and
 * long-time formats.
 */
#include "DateTime.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "FormatSettings.h"
#include "Text.h"

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
static long long DaysFromCivil(int y, int m, int d) {
    // The year is counted from March so the leap day falls last; January and February belong to
    // the year before. The final shift moves the origin of the count to 1899-12-30.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

static void CivilFromDays(long long z, int& y, int& m, int& d) {
    // The same shift as in DaysFromCivil is undone first, and m <= 2 moves January and February
    // back into their calendar year.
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
    // Floors toward minus infinity, so the time of day is never negative. For example, -0.25 gives
    // ms -21600000, days -1 and rest 64800000, which is 18:00 on the day before.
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

// An AM/PM field anywhere outside quotes puts every hour of the format on the 12-hour clock.
static bool TwelveHourClock(std::string_view format) {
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
    // Milliseconds and the day number come from the same rounding DecodeDateTime uses, so they
    // agree with its fields.
    const long long allMs = std::llround(value * 86400000.0);
    long long ms = allMs % 1000;
    if (ms < 0) ms += 1000;
    const long long days = allMs >= 0 ? allMs / 86400000 : -((-allMs + 86399999) / 86400000);
    // The double modulo keeps the result in 0..6 for negative days too: day 0 gives 6 and day -1
    // gives 5.
    const int weekday = static_cast<int>(((days + 6) % 7 + 7) % 7);  // 0 Sunday; day 0 a Saturday
    const TFormatSettings& fs = FormatSettings();
    // On the 12-hour clock, 0 and 12 both show as 12 and 13 shows as 1. h itself stays on the
    // 24-hour clock for the am/pm choice below.
    const int hour = TwelveHourClock(format) ? (h % 12 == 0 ? 12 : h % 12) : h;
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            // An unterminated quote copies the rest of the format; i then lies past its end and
            // the loop stops.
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
        if (lc == 'a' && LowerCase(format.substr(i, 4)) == "ampm") {
            out += h < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        // A letter starts a run of the same letter regardless of case, so "MMMM" is one field of
        // 4. Other characters go one at a time.
        size_t n = (lc >= 'a' && lc <= 'z') ? RunLength(format, i) : 1;
        switch (lc) {
            case 'y':
                out += n <= 2 ? Pad2(y % 100) : std::to_string(y);
                break;
            case 'm':
                // In "hh:mm" the colon is handled above and leaves afterHour set, so the m run
                // gives minutes. Three or more m's always give month names.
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
                std::string z = std::to_string(ms);
                // Only three or more z's pad: 7 ms gives "007" for "zzz" and "7" for "z".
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
                // A letter with no meaning here is copied as it stands, the whole run at once.
                out.append(format.substr(i, n));
        }
        // Spaces and a minute run keep the hour context, and any other field clears it, so "hh d
        // m" reads m as the month.
        if (lc == 'h')
            afterHour = true;
        else if (lc != ' ' && lc != ':' && !(lc == 'm' && afterHour))
            afterHour = false;
        i += n;
    }
    return out;
}

std::string DateTimeToStr(TDateTime value) {
    // floor keeps frac in [0, 1) for negative values too, so only a value within a billionth of a
    // day of midnight drops the time.
    double frac = value - std::floor(value);
    if (std::fabs(frac) < 1e-9) return FormatDateTime("ddddd", value);
    return FormatDateTime("ddddd tt", value);
}
