/*
 * Tests the fixed-width number formatters and the two tables printed to the log from AirbaseData.
 * A positive width right-aligns, a negative width left-aligns, and a result never exceeds 19
 * characters. Floats round to the given decimals using the user's decimal separator. The table
 * tests fix every row, including the frames of dashes and the closing empty line, and check that
 * the log gate and the reduce option silence the tables.
 */
#include <climits>

#include "AirbaseFixture.h"
#include "FormatWidth.h"
#include "LocaleSupport.h"

using Lines = std::vector<std::string>;

TEST(FormatWidth, IntegersAlignCutAndOverflow) {
    struct Case {
        int value, width;
        const char* expected;
    };
    // A number wider than its width is not cut, but every result stops at 19 characters: width 25
    // leaves only blanks, and 123 in 20 keeps "12".
    const Case cases[] = {
        {7, 5, "    7"},
        {123456, 4, "123456"},
        {-12, 4, " -12"},
        {7, -5, "7    "},
        {7, 0, "7"},
        {7, 25, "                   "},  // 24 blanks and 7, cut after 19
        {123, 20, "                 12"},
        {INT_MIN, 0, "-2147483648"},
        {5, INT_MAX, "                   "},
        {5, INT_MIN, "5                  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        EXPECT_EQ(FormatIntWidth(c.value, c.width), c.expected);
    }
}

TEST(FormatWidth, FloatsRoundAlignAndUseTheUserSeparator) {
    DecimalSeparatorGuard point;
    EXPECT_EQ(FormatFloatWidth(10, 0, 1234.4), "      1234");
    // Fractions round to the nearest whole number here: -56789.7 gives -56790.
    EXPECT_EQ(FormatFloatWidth(10, 0, -56789.7), "    -56790");
    EXPECT_EQ(FormatFloatWidth(10, 0, 1e300), "1000000000000000052");  // cut after 19
    EXPECT_EQ(FormatFloatWidth(8, 2, 3.14159), "    3.14");
    // 2.25 to one decimal gives 2.2, left-aligned in 6 characters.
    EXPECT_EQ(FormatFloatWidth(-6, 1, 2.25), "2.2   ");
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ(FormatFloatWidth(8, 2, 3.14159), "    3,14");
    EXPECT_EQ(FormatFloatWidth(10, 0, 1234.4), "      1234");
}

// The separator comes from the user's locale as the program starts: "," under a German one.
TEST(FormatWidth, TheUsersLocaleGivesTheSeparator) {
    BuiltLocales built({"de_DE.UTF-8"});
    // The test is skipped, not failed, on systems without the German locale.
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    UserLocale german("de_DE.UTF-8");
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FormatFloatWidth(8, 2, 3.14159), "    3,14");
}

using AirbaseTables = AirbaseFixture;

TEST_F(AirbaseTables, AirfieldTableNumbersRowsInIdOrder) {
    LoadAirfieldTable(s, ab,
                      WriteFile("t.csv", kAirfieldHead + "7;31;Zulu\r\n1;12;North Field\r\n"
                                                         "9;-3;Minus\r\n"));
    PrintAirfieldTable(s, ab);
    const std::string dashes(46, '-');
    // Rows are numbered 1 to 3 in ID order, so -3 comes first; the file's n column is not shown.
    EXPECT_EQ(Log(), (Lines{dashes, "    n |   ID | Airfield Name", dashes, "    1 |   -3 | Minus",
                            "    2 |   12 | North Field", "    3 |   31 | Zulu", dashes, ""}));
}

TEST_F(AirbaseTables, EmptyAirfieldTableWritesNothing) {
    // With no entries, not even a frame is written, unlike the coordinates table.
    PrintAirfieldTable(s, ab);
    EXPECT_TRUE(Log().empty());
}

TEST_F(AirbaseTables, CoordinatesTableListsCustomLocationsFirstInMetres) {
    LoadAirbaseCoordinates(s, ab,
                           WriteFile("c.csv", kCoordsHead + "1;1;North Field;1234.4;-56789.7\r\n"
                                                            "2;2;9th Base;1;2\r\n"));
    AddCustomLocation(ab, "Alpha", {-125000.4, 498765.6});
    // A FARP named in Cyrillic, "Позиция-1": 9 characters in 16 bytes.
    AddCustomLocation(ab, "\xD0\x9F\xD0\xBE\xD0\xB7\xD0\xB8\xD1\x86\xD0\xB8\xD1\x8F-1", {5, 6});
    PrintAirbaseCoordinates(s, ab);
    const std::string dashes(61, '-');
    const Lines expected = {
        dashes,
        "Airfield Name (* custom location)   | Coordinates (x, y) [m]",
        dashes,
        "* Alpha                             |    -125000,     498766",
        "* \xD0\x9F\xD0\xBE\xD0\xB7\xD0\xB8\xD1\x86\xD0\xB8\xD1\x8F-1" + std::string(24, ' ') +
            " |          5,          6",
        "9th Base                            |          1,          2",
        "North Field                         |       1234,     -56790",
        dashes,
        "",
    };
    EXPECT_EQ(Log(), expected);
    // The bar stands in the 37th column of the header and of every row, counted in
    // characters: a UTF-8 sequence is one.
    for (int i : {1, 3, 4, 5, 6}) {
        const std::string& row = expected[static_cast<size_t>(i)];
        size_t column = 0;
        for (char c : row.substr(0, row.find('|')))
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
        EXPECT_EQ(column, 36u) << row;
    }
}

TEST_F(AirbaseTables, EmptyCoordinatesTableWritesItsFrame) {
    PrintAirbaseCoordinates(s, ab);
    const std::string dashes(61, '-');
    // With no entries, the frame and the closing empty line are still written.
    EXPECT_EQ(Log(), (Lines{dashes, "Airfield Name (* custom location)   | Coordinates (x, y) [m]",
                            dashes, dashes, ""}));
}

TEST_F(AirbaseTables, TablesFollowTheLogGateAndReduceLogOption) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;A\r\n"));
    s.logEnabled = false;
    PrintAirfieldTable(s, ab);
    PrintAirbaseCoordinates(s, ab);
    // With the log gate off, neither table writes.
    EXPECT_TRUE(Log().empty());
    s.logEnabled = true;
    reduceSpam.SetChecked(true);
    PrintAirbaseCoordinates(s, ab);
    // With the reduce option on, the coordinates table stays silent even with logging enabled.
    EXPECT_TRUE(Log().empty());
}
