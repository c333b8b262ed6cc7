/*
 * Checks FormatDateTime's pattern letters and the day count of EncodeDateTime and DecodeDateTime.
 * Also checks how the user's locale reaches month names, time separators, AM/PM texts and the
 * short date and long time formats. The tests write to the shared FormatSettings(), and two of
 * them save and restore it around their changes. The locale tests are skipped when a locale they
 * need is missing.
 */
#include <gtest/gtest.h>

#include "LocaleSupport.h"
#include "SysUtils.h"

TEST(Dates, FormatDateTimeSubset) {
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings{};  // English names, whatever the locale
    TDateTime t = EncodeDateTime(2024, 3, 7, 9, 5, 4);
    EXPECT_EQ(FormatDateTime(".yyyymmdd_hhnnss", t), ".20240307_090504");
    // The quoted slash is copied as is, and the mm after hh gives minutes, 05, not the month 03.
    EXPECT_EQ(FormatDateTime(" yyyy-mmm-dd '/' hh:mm:ss", t), " 2024-Mar-07 / 09:05:04");
    int y, mo, d, h, mi, s;
    // 30 December 1899 is day 0, and noon of the next day is 1.5, one day and a half.
    DecodeDateTime(EncodeDateTime(1899, 12, 30, 0, 0, 0), y, mo, d, h, mi, s);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 18991230);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 31, 12, 0, 0), 1.5);
    FormatSettings() = saved;
}

// The month names and the time separator follow the user's LC_TIME, in UTF-8 whatever the
// locale's own character set.
TEST(Dates, TheUsersLocaleGivesMonthNamesAndTimeSeparator) {
    struct Case {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"C.UTF-8", " 2021-Mar-07 / 14:05:09 | March"},
        {"de_DE.UTF-8", " 2021-M\xC3\xA4r-07 / 14:05:09 | M\xC3\xA4rz"},
        {"de_DE.ISO-8859-1", " 2021-M\xC3\xA4r-07 / 14:05:09 | M\xC3\xA4rz"},
        {"fi_FI.UTF-8", " 2021-maalis-07 / 14.05.09 | maaliskuu"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.locale);
    BuiltLocales built(names);
    // The test runs only when Missing() is empty, and otherwise reports it.
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    const TDateTime t = EncodeDateTime(2021, 3, 7, 14, 5, 9);
    for (const Case& c : cases) {
        UserLocale user(c.locale);
        // Every ":" in the pattern prints the locale's time separator, so fi_FI shows 14.05.09.
        EXPECT_EQ(FormatDateTime(" yyyy-mmm-dd '/' hh:mm:ss | mmmm", t), c.expected) << c.locale;
    }
}

// The user's date and time formats as the C library gives them, in FormatDateTime's terms,
// shown for 7 March 2021 (a Sunday) 14:05:08 with English names.
TEST(Dates, LocaleFormatsAsFarAsFormatDateTimeShowsThem) {
    struct Case {
        const char* date;
        const char* time;
        const char* am;
        const char* expected;
    } cases[] = {
        {"%m/%d/%y", "%H:%M:%S", "AM", "03/07/21 14:05:08"},
        {"%d.%m.%Y", "%T", "", "07.03.2021 14:05:08"},
        {"%m/%d/%Y", "%r", "AM", "03/07/2021 02:05:08 PM"},
        {"%d/%m/%y", "%I:%M:%S %p %Z", "AM", "07/03/21 02:05:08 PM"},
        {"%-d/%-m/%y", "%Z %l:%M:%S %p", "AM", "7/3/21 2:05:08 PM"},
        {"%e-%m-%Y", "%p %I:%M:%S", "AM", "7-03-2021 PM 02:05:08"},
        {"%Y.%m.%d", "%I:%M:%S %p", "", "2021.03.07 14:05:08"},  // no AM/PM texts: 24 hours
        {"%d.%m.%Y", "%H.%M.%S", "", "07.03.2021 14.05.08"},
        {"%d. %m. %y", "kl. %H.%M %z", "", "07. 03. 21 kl. 14.05"},
        {"%F", "%R", "", "2021-03-07 14:05"},
        {"%D", "%k:%M:%S", "", "03/07/21 14:05:08"},
        {"%A %d %b %Y", "%I:%M:%S %p %Z", "AM", "Sunday 07 Mar 2021 02:05:08 PM"},
        {"%a, %d %B, %Y", "%T", "", "Sun, 07 March, 2021 14:05:08"},
        {"%OC%Oy %b %Od %A", "%OH:%OM:%OS", "", "2021 Mar 07 Sunday 14:05:08"},
        {"%d/%m/%Ey", "%H:%M:%S", "", "07/03/2021 14:05:08"},  // the year of our era
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M\xE5\x88\x86%S", "",
         "2021\xE5\xB9\xB4"
         "03\xE6\x9C\x88"
         "07\xE6\x97\xA5 14\xE6\x99\x82"
         "05\xE5\x88\x86"
         "08"},
        {"%d de %B de %Y", "%H:%M:%S", "", "07 de March de 2021 14:05:08"},
        {"%d\"%m'%Y/%y", "%H%M%S", "", "07\"03'2021/21 140508"},
        {"%U %j", "%Z", "", "2021-03-07 14:05:08"},  // nothing to show: the formats stay
        {"%d%d.%m", "%H:%M%n%S%%", "", "0707.03 14:05 08%"},
    };
    const TDateTime t = EncodeDateTime(2021, 3, 7, 14, 5, 8);
    for (const Case& c : cases) {
        DecimalSeparatorGuard english;
        // PM is set only beside a non-empty AM, so both texts are empty or both are set.
        const std::string am = c.am, pm = am.empty() ? "" : "PM";
        // Pattern "c" below prints the resulting short date, a blank and the long time. Fields
        // with no counterpart, such as %Z, %z and %U, drop out; %e and %-d print 7. %n becomes a
        // blank and %% a percent sign, so "%H:%M%n%S%%" gives "14:05 08%".
        ApplyLocaleTimeFormats(FormatSettings(), {c.date, c.time, "%I:%M:%S %p", am, pm});
        EXPECT_EQ(FormatDateTime("c", t), c.expected) << c.date << " | " << c.time;
    }
}

// With an AM/PM field every hour of the format counts 12, from 12 at midnight to 11.
TEST(Dates, AmPmTakesTheTwelveHourClock) {
    DecimalSeparatorGuard english;
    FormatSettings().TimeAMString = "vorm.";
    FormatSettings().TimePMString = "nachm.";
    struct Case {
        int hour;
        const char* expected;
    } cases[] = {{0, "12:30 vorm. am | 0"},
                 {11, "11:30 vorm. am | 11"},
                 {12, "12:30 nachm. pm | 12"},
                 {13, "01:30 nachm. pm | 13"},
                 {23, "11:30 nachm. pm | 23"}};
    for (const Case& c : cases) {
        const TDateTime t = EncodeDateTime(2021, 3, 7, c.hour, 30, 0);
        // "ampm" prints the locale's text and "am/pm" the lowercase pair. A lone "h" pattern has
        // no AM/PM field and keeps 24 hours, so midnight gives 12 and 0.
        EXPECT_EQ(FormatDateTime("hh:nn ampm am/pm", t) + " | " + FormatDateTime("h", t),
                  c.expected);
    }
    // Quoted, ampm is plain text, so hh stays on 24 hours and 13 stays 13.
    EXPECT_EQ(FormatDateTime("hh 'ampm'", EncodeDateTime(2021, 3, 7, 13, 0, 0)), "13 ampm");
}

TEST(Dates, DateTimeToStrLeavesMidnightOut) {
    TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    FormatSettings().LongTimeFormat = "hh:nn:ss";
    // At midnight only the short date is written; any other time adds a blank and the long time.
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 4, 0, 0, 0)), "2024-03-04");
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 4, 5, 6, 7)), "2024-03-04 05:06:07");
    FormatSettings() = saved;
}

// The user's short date, a blank and the user's long time, as the locale gives them.
TEST(Dates, DateTimeToStrTakesTheUsersLocale) {
    struct Case {
        const char* locale;
        const char* afternoon;
        const char* midnight;
    } cases[] = {
        {"C", "03/07/21 14:05:08", "03/07/21"},
        {"de_DE.UTF-8", "07.03.2021 14:05:08", "07.03.2021"},
        {"en_US.UTF-8", "03/07/2021 02:05:08 PM", "03/07/2021"},
    };
    // Only the two named locales are asked for; C is not in the list.
    BuiltLocales built({"de_DE.UTF-8", "en_US.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    for (const Case& c : cases) {
        UserLocale user(c.locale);
        // en_US's long time uses the twelve-hour clock with PM, and C's short date has a two-digit
        // year.
        EXPECT_EQ(DateTimeToStr(EncodeDateTime(2021, 3, 7, 14, 5, 8)), c.afternoon) << c.locale;
        EXPECT_EQ(DateTimeToStr(EncodeDateTime(2021, 3, 7, 0, 0, 0)), c.midnight) << c.locale;
    }
}
