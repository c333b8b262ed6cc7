/*
 * Checks the text helpers and the string list against tables of inputs and expected results. Each
 * table's cases run through one loop, so adding a case needs no new test. The string list cases
 * feed raw bytes to SetText and compare the lines it parses, read back through Lines. The save
 * test writes through SaveToFile, reads the bytes back and loads them again, so it covers both the
 * written line ends and the round trip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "LocaleSupport.h"
#include "SysUtils.h"
#include "TStringList.h"

// Pos answers with a 1-based place, and 0 when nothing is found or the searched text is empty.
// Copy clamps rather than fails. An index below 1 starts at the first character, so (0,2) and
// (-5,2) both give "ab". A count past the end stops at the end: (5,99) gives "ef". An index past
// the length, or a count of 0 or less, gives "".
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
    // Bytes at or below the space are trimmed, \x01 included, while bytes from 0x80 up are kept,
    // so UTF-8 letters survive at both ends.
    EXPECT_EQ(Trim(" \t\x01 ab c\r\n"), "ab c");
    EXPECT_EQ(Trim("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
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
    // The German locale may not be installed; without it there is nothing to compare the locale
    // cases against, so the test is skipped.
    BuiltLocales built({"de_DE.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    // The expected column is chosen by the locale name's first letter. "C" takes the c column,
    // where only ASCII letters change, and "de_DE.UTF-8" takes the german one.
    for (const char* locale : {"de_DE.UTF-8", "C"}) {
        EnvironmentVariable all("LC_ALL", std::string(locale));
        for (const Case& c : cases)
            EXPECT_EQ(AnsiUpperCase(c.text), locale[0] == 'C' ? c.c : c.german)
                << locale << ": " << c.text;
    }
}

// Copies the list into a vector so EXPECT_EQ can compare whole lists and print them on failure.
static std::vector<std::string> Lines(const TStringList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.emplace_back(l[i]);
    return out;
}

// CR, LF and CRLF each end one line, and a final line end adds no empty line. "a\r\r\nb" is a lone
// CR followed by a CRLF, which gives an empty middle line. A UTF-8 BOM is dropped. UTF-16 with
// either BOM is turned into UTF-8, so 0xE9 becomes C3 A9. Bytes that are not UTF-8 stay as they
// are.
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

// Strings() throws on an index below 0 or at Count().
TEST(StringList, IndexErrorAndSave) {
    TStringList l;
    l.Add("one");
    l.Add("two");
    EXPECT_EQ(l[1], "two");
    EXPECT_THROW(l.Strings(2), EStringListError);
    EXPECT_THROW(l.Strings(-1), EStringListError);
    // Insert(1) pushes "two" down to index 2.
    l.Put(0, "uno");
    l.Insert(1, "mid");
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"uno", "mid", "two"}));
    l.Delete(1);
    std::string path = testing::TempDir() + "sl_save.txt";
    // SaveToFile ends every line with CRLF, the last one included.
    l.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary mode so the CR bytes reach the comparison unchanged.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "uno\r\ntwo\r\n");
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(Lines(back), Lines(l));
    std::remove(path.c_str());
    // Once the file is removed, loading it raises an Exception rather than leaving the list empty.
    EXPECT_THROW(back.LoadFromFile(path), Exception);
}
