#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "LocaleSupport.h"
#include "SysUtils.h"
#include "TStringList.h"

TEST(Text, PosAndCopyClamp) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("x", ""), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
    struct Case {
        const char* text;
        int index, count;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 2, "ab"},
        {"abcdef", 5, 99, "ef"}, {"abcdef", 7, 1, ""},   {"abcdef", 1, 0, ""},
        {"abcdef", 1, -1, ""},   {"", 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copy(c.text, c.index, c.count), c.expected) << c.text << c.index << c.count;
}

TEST(Text, TrimKeepsHighBytes) {
    EXPECT_EQ(Trim(" \t\x01 ab c\r\n"), "ab c");
    EXPECT_EQ(Trim("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
}

TEST(Numbers, StrToInt) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},
        {"  -7", true, -7},
        {"+0042", true, 42},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"x1F", true, 31},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
        }
    }
}

TEST(Numbers, StrToFloatReadsPointWhateverTheLocale) {
    FormatSettings().DecimalSeparator = ',';
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {" -2.25 ", true, -2.25},  {"+3", true, 3},
        {"1e3", true, 1000}, {"-1.5E-2", true, -0.015}, {".5", true, 0.5},
        {"5.", true, 5},     {"1,5", false, 0},         {"", false, 0},
        {"nan", false, 0},   {"inf", false, 0},         {"1e", false, 0},
        {"0x10", false, 0},  {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        } else {
            EXPECT_THROW(StrToFloat(c.text), EConvertError) << c.text;
        }
    }
    FormatSettings().DecimalSeparator = '.';
}

TEST(Numbers, FloatToStrFFixedPrecisionSeven) {
    struct Case {
        double value;
        int digits;
        char sep;
        const char* expected;
    } cases[] = {
        {127.5, 2, '.', "127.50"},
        {127.5, 2, ',', "127,50"},
        {0, 2, '.', "0.00"},
        {-0.001, 2, '.', "0.00"},
        {123456.789, 2, '.', "123456.80"},
        {1234567.891, 2, '.', "1234568.00"},
        {1234.4, 0, '.', "1234"},
        {-56789.7, 0, '.', "-56790"},
        {12345678, 0, '.', "1.234568E+007"},
        {2.5, 3, ',', "2,500"},
    };
    for (const Case& c : cases) {
        FormatSettings().DecimalSeparator = c.sep;
        EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffFixed, 7, c.digits), c.expected) << c.value;
    }
    FormatSettings().DecimalSeparator = '.';
}

// Upper case by the user's locale over UTF-8 characters; what is no UTF-8 stays byte for byte.
TEST(Text, AnsiUpperCaseFollowsTheUsersLocale) {
    struct Case {
        const char* text;
        const char* german;
        const char* c;
    } cases[] = {
        {"m\xC3\xBCller", "M\xC3\x9CLLER", "M\xC3\xBCLLER"},  // müller
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E",
         "STRA\xC3\x9F"
         "E"},  // ß has no capital
        {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\x91\xCE\x92\xCE\x93",
         "\xCE\xB1\xCE\xB2\xCE\xB3"},      // αβγ
        {"\xC4\xB1x", "IX", "\xC4\xB1X"},  // dotless ı: two bytes to one
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // four-byte Deseret
        {"a\xFF"
         "b\xC3",
         "A\xFF"
         "B\xC3",
         "A\xFF"
         "B\xC3"},  // stray and cut bytes
        {"\xC0\xA1"
         "a",
         "\xC0\xA1"
         "A",
         "\xC0\xA1"
         "A"},  // overlong "!"
        {"\xED\xA0\x80"
         "a",
         "\xED\xA0\x80"
         "A",
         "\xED\xA0\x80"
         "A"},  // a surrogate
        {"\xC3"
         "\xBC",
         "\xC3\x9C", "\xC3\xBC"},
        {"", "", ""},
    };
    BuiltLocales built({"de_DE.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    for (const char* locale : {"de_DE.UTF-8", "C"}) {
        EnvironmentVariable all("LC_ALL", std::string(locale));
        for (const Case& c : cases)
            EXPECT_EQ(AnsiUpperCase(c.text), locale[0] == 'C' ? c.c : c.german)
                << locale << ": " << c.text;
    }
}

TEST(Dates, FormatDateTimeSubset) {
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings{};  // English names, whatever the locale
    TDateTime t = EncodeDateTime(2024, 3, 7, 9, 5, 4);
    EXPECT_EQ(FormatDateTime(".yyyymmdd_hhnnss", t), ".20240307_090504");
    EXPECT_EQ(FormatDateTime(" yyyy-mmm-dd '/' hh:mm:ss", t), " 2024-Mar-07 / 09:05:04");
    int y, mo, d, h, mi, s;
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
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    const TDateTime t = EncodeDateTime(2021, 3, 7, 14, 5, 9);
    for (const Case& c : cases) {
        UserLocale user(c.locale);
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
        const std::string am = c.am, pm = am.empty() ? "" : "PM";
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
        EXPECT_EQ(FormatDateTime("hh:nn ampm am/pm", t) + " | " + FormatDateTime("h", t),
                  c.expected);
    }
    EXPECT_EQ(FormatDateTime("hh 'ampm'", EncodeDateTime(2021, 3, 7, 13, 0, 0)), "13 ampm");
}

// Only "/" separates; a backslash belongs to the name it stands in.
TEST(FileNames, SplitAndChange) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* csv;
    };
    const Case cases[] = {
        {"/a/b/c.miz", "/a/b/", "c.miz", "/a/b/c.csv"},
        {"c.miz", "", "c.miz", "c.csv"},
        {"/a.d/noext", "/a.d/", "noext", "/a.d/noext.csv"},
        {"/m/Op\\Red.miz", "/m/", "Op\\Red.miz", "/m/Op\\Red.csv"},
        {"Op\\Red.miz", "", "Op\\Red.miz", "Op\\Red.csv"},
        {"/m/a.b\\c", "/m/", "a.b\\c", "/m/a.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".csv"), c.csv) << c.path;
    }
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
}

static std::vector<std::string> Lines(const TStringList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.emplace_back(l[i]);
    return out;
}

TEST(StringList, LineEndsAndMarks) {
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\xEF\xBB\xBFmission = \r\n", {"mission = "}},
        {std::string("\xFF\xFE"
                     "a\0\xE9\0\r\0\n\0b\0",
                     12),
         {"a\xC3\xA9", "b"}},
        {std::string("\xFE\xFF\0a\0\n", 6), {"a"}},
        {"\xC3\xA9\xFF", {"\xC3\xA9\xFF"}},
    };
    for (const Case& c : cases) {
        TStringList l;
        l.SetText(c.bytes);
        EXPECT_EQ(Lines(l), c.lines);
    }
}

// Lines longer than the look-ahead of the line-end search, with every kind of line end.
TEST(StringList, LongLinesWithEveryLineEnd) {
    const std::string a(5000, 'a'), b(9000, 'b'), c(4096, 'c');
    for (const char* end : {"\n", "\r", "\r\n"}) {
        TStringList l;
        l.SetText(a + end + b + end + c + end + "d");
        EXPECT_EQ(Lines(l), (std::vector<std::string>{a, b, c, "d"})) << int(end[0]);
    }
    TStringList mixed;
    mixed.SetText(a + "\r" + b + "\n" + c + "\r\n");
    EXPECT_EQ(Lines(mixed), (std::vector<std::string>{a, b, c}));
}

TEST(StringList, IndexErrorAndSave) {
    TStringList l;
    l.Add("one");
    l.Add("two");
    EXPECT_EQ(l[1], "two");
    EXPECT_THROW(l.Strings(2), EStringListError);
    EXPECT_THROW(l.Strings(-1), EStringListError);
    l.Put(0, "uno");
    l.Insert(1, "mid");
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"uno", "mid", "two"}));
    l.Delete(1);
    std::string path = testing::TempDir() + "sl_save.txt";
    l.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "uno\r\ntwo\r\n");
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(Lines(back), Lines(l));
    std::remove(path.c_str());
    EXPECT_THROW(back.LoadFromFile(path), Exception);
}
