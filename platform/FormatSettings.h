// The user's number, date and time formats, read from the locale; the C library's date and
// time formats are converted into the run-time library's terms.
#pragma once

#include <string>

// The user's number and date format. The decimal separator (LC_NUMERIC), the date and time
// formats with their separators, AM/PM texts and the month and day names (LC_TIME) come from
// the locale, texts in UTF-8; tests may set them. In the formats "/" stands for DateSeparator
// and ":" for TimeSeparator.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "yyyy-mm-dd";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string LongMonthNames[12] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
    std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
};
TFormatSettings& FormatSettings();
// Re-reads the user's locale into FormatSettings().
void LoadUserFormatSettings();

// A locale's C-library formats (as nl_langinfo gives them, in UTF-8): the date (D_FMT), the
// time (T_FMT), the 12-hour time that "%r" stands for (T_FMT_AMPM) and the AM/PM texts.
struct TLocaleTimeFormats {
    std::string date, time, time12, am, pm;
};
// Sets ShortDateFormat and LongTimeFormat with their separators and the AM/PM texts from
// them, as far as FormatDateTime can show them: what it cannot (a time zone, a week number) is
// left out, a 12-hour time without AM/PM texts shows 24 hours, and a format that keeps no
// field of its own leaves the one settings holds.
void ApplyLocaleTimeFormats(TFormatSettings& settings, const TLocaleTimeFormats& formats);
