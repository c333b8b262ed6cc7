/*
 * Tests that the airfield loader and the coordinates loader read semicolon-separated files, with
 * two header lines, into the AirbaseData tables, and checks what they write to the list-box log.
 * Each test writes its file into the fixture's temporary folder, loads it through the ScanState,
 * then compares the resulting table, the kept line count and the log lines. The airfield cases fix
 * which ID texts are accepted, that an empty line ends the load, that byte order marks and all
 * three line ends read alike, and that a missing or unreadable file empties the table. The
 * coordinates cases fix the padded keys, how the note column decides between skipping an entry and
 * stopping, number parsing with a point, and reloads dropping custom locations.
 */
#include <filesystem>
#include <map>

#include "AirbaseFixture.h"

using Lines = std::vector<std::string>;
using Airfields = std::map<int, std::string>;

using AirfieldLoader = AirbaseFixture;

TEST_F(AirfieldLoader, HeaderOnlyFileLoadsNothingAndCountsAsNotLoaded) {
    // The stale entry shows that a load clears the table before reading, even when the file holds
    // no entries.
    ab.AirfieldTable[1] = "stale";
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead));
    EXPECT_TRUE(ab.AirfieldTable.empty());
    // Both header lines are still kept, so the count is 2 although no entry was read.
    EXPECT_EQ(ab.airfieldFileLines.Count(), 2);
    EXPECT_EQ(AirfieldNameById(ab, 1), "--");
    EXPECT_TRUE(Log().empty());
}

TEST_F(AirfieldLoader, ReadsIdsStrictlyAndReportsBadEntries) {
    LoadAirfieldTable(s, ab,
                      WriteFile("t.csv", kAirfieldHead + "1;12;North Field;extra;fields\r\n"
                                                         "2;$1F;Dollar hex\r\n"
                                                         "3; 32;Leading blank\r\n"
                                                         "4;33 ;Trailing blank\r\n"
                                                         "5;0x22;C hex\r\n"
                                                         "6;-5;Negative\r\n"
                                                         "7;2147483648;Too big\r\n"
                                                         "8;12;Second twelve\r\n"
                                                         "9;40\r\n"
                                                         ";\r\n"
                                                         "x;41;Bad number\r\n"
                                                         "10;42;\"Quoted;Name\"\r\n"
                                                         "11;43;  Blanks kept  \r\n"));
    // Extra fields are ignored, "$1F" reads as 31 and "0x22" as 34, and a leading blank is
    // accepted. The duplicate ID 12 keeps its first name and is not logged. The quoted name is cut
    // at its inner semicolon, so no quote handling takes place.
    EXPECT_EQ(ab.AirfieldTable, (Airfields{{-5, "Negative"},
                                           {12, "North Field"},
                                           {31, "Dollar hex"},
                                           {32, "Leading blank"},
                                           {34, "C hex"},
                                           {42, "\"Quoted"},
                                           {43, "  Blanks kept  "}}));
    // Rejected rows are named by their first field, not their ID: "33 " fails on its trailing
    // blank, 2147483648 is beyond int, "9;40" has no name, and "x;41" fails on its first field
    // although 41 would parse.
    EXPECT_EQ(Log(), (Lines{"Entry with '4' is ignored!", "Entry with '7' is ignored!",
                            "Entry with '9' is ignored!", "Entry with '' is ignored!",
                            "Entry with 'x' is ignored!"}));
    EXPECT_EQ(AirfieldNameById(ab, 43), "  Blanks kept  ");
    EXPECT_EQ(AirfieldNameById(ab, 12), "North Field");
}

TEST_F(AirfieldLoader, EmptyLineEndsTheLoadKeepingEarlierEntries) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;A\r\n\r\n3;14;C\r\n"));
    EXPECT_EQ(ab.AirfieldTable, (Airfields{{12, "A"}}));
    // The empty line stops reading, so 14 is never loaded, and the log gets the single complaint
    // line.
    EXPECT_EQ(Log(), Lines{"Auw auw auw :("});

    // A bad first entry still leaves the file counted as loaded, with an empty table.
    log.Items().Clear();
    // An empty line straight after the header stops the load before any entry is read.
    LoadAirfieldTable(s, ab, WriteFile("u.csv", kAirfieldHead + "\r\n1;12;A\r\n"));
    EXPECT_TRUE(ab.AirfieldTable.empty());
    // The count is 4 (two headers, the empty line and the unread entry), so the file counts as
    // loaded even though the lookup below finds nothing.
    EXPECT_EQ(ab.airfieldFileLines.Count(), 4);
    EXPECT_EQ(AirfieldNameById(ab, 12), "--");
    EXPECT_EQ(Log(), Lines{"Auw auw auw :("});
}

TEST_F(AirfieldLoader, ExtraEmptyLineAtTheEndIsReportedAfterAllEntries) {
    // The doubled line end at the close leaves an empty last line, which is reached only after
    // both entries have loaded.
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;A\r\n2;13;B\r\n\r\n"));
    EXPECT_EQ(ab.AirfieldTable, (Airfields{{12, "A"}, {13, "B"}}));
    EXPECT_EQ(Log(), Lines{"Auw auw auw :("});
}

TEST_F(AirfieldLoader, ByteOrderMarksAndLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    // Turns each byte into one 16-bit unit, dropping the UTF-8 lead byte and replacing the trail
    // byte with the code unit. This works because every other character here is ASCII.
    for (char c : kAirfieldHead + "1;12;K\xC3\xB6ln\r\n") {  // UTF-8 "Köln" -> U+00F6
        if (static_cast<unsigned char>(c) == 0xC3) continue;
        char unit = static_cast<unsigned char>(c) == 0xB6 ? static_cast<char>(0xF6) : c;
        utf16le += std::string{unit, '\0'};
        utf16be += std::string{'\0', unit};
    }
    const Case cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBF" + kAirfieldHead + "1;12;K\xC3\xB6ln\r\n"},
        {"utf-16 le", utf16le},
        {"utf-16 be", utf16be},
        {"cr only", "h1\rh2\r1;12;K\xC3\xB6ln\r"},
        {"lf only", "h1\nh2\n1;12;K\xC3\xB6ln"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadAirfieldTable(s, ab, WriteFile("t.csv", c.bytes));
        // Every variant must give the same UTF-8 name, so UTF-16 input is converted to UTF-8 on
        // load.
        EXPECT_EQ(ab.AirfieldTable, (Airfields{{12, "K\xC3\xB6ln"}}));
        // The cr-only and lf-only files have no header text worth reading, yet their first two
        // lines are still taken as headers; the unterminated last line of "lf only" still counts.
        EXPECT_EQ(ab.airfieldFileLines.Count(), 3);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(AirfieldLoader, ThirdHeaderLineIsReadAsAnIgnoredEntry) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "n;ID;Name\r\n1;12;A\r\n"));
    EXPECT_EQ(ab.AirfieldTable, (Airfields{{12, "A"}}));
    // Only two lines are skipped as headers, so a repeated header line is parsed as an entry and
    // rejected by its first field.
    EXPECT_EQ(Log(), Lines{"Entry with 'n' is ignored!"});
}

TEST_F(AirfieldLoader, EmptyPathChangesNothing) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;A\r\n"));
    // An empty path is a no-op: the earlier table stays and nothing is logged.
    LoadAirfieldTable(s, ab, "");
    EXPECT_EQ(AirfieldNameById(ab, 12), "A");
    EXPECT_TRUE(Log().empty());
}

// A theatre without its file must not keep answering with another map's airfields.
TEST_F(AirfieldLoader, MissingOrUnreadableFileEmptiesTheTableAndIsReportedAlike) {
    const std::string good = WriteFile("t.csv", kAirfieldHead + "1;12;A\r\n");
    // The second log line gives the path in quotes, indented by seven blanks.
    const Lines missing = {"Uhm :( Missing airbase data file :(", "       '" + dir + "gone.csv'"};

    LoadAirfieldTable(s, ab, good);
    // Reporting a missing file needs no read: it empties the table that the good load filled and
    // writes the two lines.
    ReportMissingAirfieldFile(s, ab, dir + "gone.csv");
    EXPECT_TRUE(ab.AirfieldTable.empty());
    EXPECT_EQ(AirfieldNameById(ab, 12), "--");
    EXPECT_EQ(Log(), missing);

    // Exists but cannot be read: a folder of that name.
    log.Items().Clear();
    LoadAirfieldTable(s, ab, good);
    // A folder with the file's name exists but cannot be read as a file.
    std::filesystem::create_directory(dir + "gone.csv");
    LoadAirfieldTable(s, ab, dir + "gone.csv");
    EXPECT_TRUE(ab.AirfieldTable.empty());
    // The kept lines are emptied as well as the table, so no earlier file's line count survives.
    EXPECT_EQ(ab.airfieldFileLines.Count(), 0);
    EXPECT_EQ(Log(), missing);

    // And a path that is not there at all, handed to the loader.
    log.Items().Clear();
    LoadAirfieldTable(s, ab, good);
    LoadAirfieldTable(s, ab, dir + "nothing.csv");
    EXPECT_TRUE(ab.AirfieldTable.empty());
    // Only the first log line is checked for a path that does not exist.
    EXPECT_EQ(Log().at(0), "Uhm :( Missing airbase data file :(");
}

TEST_F(AirfieldLoader, AReloadStartsFromAnEmptyTable) {
    LoadAirfieldTable(s, ab, WriteFile("a.csv", kAirfieldHead + "1;12;A\r\n"));
    LoadAirfieldTable(s, ab, WriteFile("b.csv", kAirfieldHead + "1;13;B\r\n"));
    // The second load replaces the first, leaving only 13.
    EXPECT_EQ(ab.AirfieldTable, (Airfields{{13, "B"}}));
}

using CoordinatesLoader = AirbaseFixture;

// Copies into a std::map so a whole table can be compared in one EXPECT_EQ.
static std::map<std::string, Coord> Entries(const AirbaseData& ab) {
    return {ab.AirbaseCoordinates.begin(), ab.AirbaseCoordinates.end()};
}

// Builds an expected key: the name followed by the given number of blanks.
static std::string Padded(const std::string& name, size_t blanks) {
    return name + std::string(blanks, ' ');
}

TEST_F(CoordinatesLoader, HeaderOnlyFileLoadsNothingAndCountsAsNotLoaded) {
    AddCustomLocation(ab, "Alpha", {0, 0});
    LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", kCoordsHead));
    EXPECT_TRUE(ab.AirbaseCoordinates.empty());
    // The header-only load also removed the custom location, and "**" marks the coordinates as not
    // loaded.
    EXPECT_EQ(NearestAirbase(ab, {0, 0}), "**");
}

TEST_F(CoordinatesLoader, KeysArePaddedNamesAndTheFirstPositionStays) {
    std::string longName(36, 'L');
    LoadAirbaseCoordinates(s, ab,
                           WriteFile("c.csv", kCoordsHead +
                                                  "1;1;Anapa1;1.5;-2.25;n\r\n"
                                                  "2;2;" +
                                                  std::string(35, 'M') +
                                                  ";3;4;n\r\n"
                                                  "3;3;" +
                                                  longName +
                                                  ";5;6;n\r\n"
                                                  "4;4;Anapa1   ;7;8;n\r\n"
                                                  "5;5;K\xC3\xB6ln;9;10\r\n"));
    // Keys are padded with blanks to 35 characters, counted as characters: "Köln" is 5 bytes but 4
    // characters, so it gets 31 blanks. Names of 35 or more characters are kept whole. "Anapa1   "
    // pads to the same key as "Anapa1", so the first position (1.5, -2.25) stays and nothing is
    // logged.
    EXPECT_EQ(Entries(ab), (std::map<std::string, Coord>{
                               {Padded("Anapa1", 29), {1.5, -2.25}},
                               {std::string(35, 'M'), {3, 4}},
                               {longName, {5, 6}},
                               {Padded("K\xC3\xB6ln", 31), {9, 10}},
                           }));
    EXPECT_TRUE(Log().empty());
}

TEST_F(CoordinatesLoader, BadEntriesWithANoteAreSkippedWithoutOneTheLoadEnds) {
    LoadAirbaseCoordinates(s, ab,
                           WriteFile("c.csv", kCoordsHead + "1;1;A;1;2;note a\r\n"
                                                            "2;2;B;bad;2;note b\r\n"
                                                            "3;x;C;1;2;note c;more\r\n"
                                                            "4;4;D;1;2\r\n"
                                                            "5;5;E;bad;2\r\n"
                                                            "6;6;F;1;2;note f\r\n"));
    EXPECT_EQ(Entries(ab),
              (std::map<std::string, Coord>{{Padded("A", 34), {1, 2}}, {Padded("D", 34), {1, 2}}}));
    // A bad row that has a note is skipped and logged with its second field, its name and only the
    // sixth field. A bad row without a note (E) ends the load with the complaint, so F is never
    // read. D is valid without a note.
    EXPECT_EQ(Log(), (Lines{">> Entry '2 | B' is ignored: note b",
                            ">> Entry 'x | C' is ignored: note c", "Auw auw auw :("}));
}

TEST_F(CoordinatesLoader, ShortAndEmptyLinesEndTheLoad) {
    for (const std::string& bad :
         {std::string("3;3;C"), std::string(""), std::string("n;ID;Name")}) {
        SCOPED_TRACE(bad);
        log.Items().Clear();
        LoadAirbaseCoordinates(
            s, ab, WriteFile("c.csv", kCoordsHead + "1;1;A;1;2\r\n" + bad + "\r\n2;2;B;3;4\r\n"));
        EXPECT_EQ(Entries(ab), (std::map<std::string, Coord>{{Padded("A", 34), {1, 2}}}));
        EXPECT_EQ(Log(), Lines{"Auw auw auw :("});
    }
}

// File numbers are written with "." whatever the user's separator.
TEST_F(CoordinatesLoader, NumbersUseAPointWhateverTheUserSeparator) {
    DecimalSeparatorGuard comma(',');
    LoadAirbaseCoordinates(s, ab,
                           WriteFile("c.csv", kCoordsHead + "1;1;A; -12.5e2 ;+3.25;n\r\n"
                                                            "2;2;B;1,5;2;comma\r\n"));
    // Blanks around a number, a sign and an exponent are accepted: -12.5e2 gives -1250. Under the
    // comma setting "1,5" is still rejected; it is skipped because it carries a note.
    EXPECT_EQ(Entries(ab), (std::map<std::string, Coord>{{Padded("A", 34), {-1250, 3.25}}}));
    EXPECT_EQ(Log(), Lines{">> Entry '2 | B' is ignored: comma"});
}

TEST_F(CoordinatesLoader, AReloadRemovesCustomLocations) {
    const std::string file = WriteFile("c.csv", kCoordsHead + "1;1;A;1;2\r\n");
    LoadAirbaseCoordinates(s, ab, file);
    AddCustomLocation(ab, "Alpha", {5, 5});
    // The custom location sits in the same map as the file entries, making 2.
    EXPECT_EQ(ab.AirbaseCoordinates.size(), 2u);
    LoadAirbaseCoordinates(s, ab, file);
    EXPECT_EQ(Entries(ab), (std::map<std::string, Coord>{{Padded("A", 34), {1, 2}}}));
    // From (5, 5) to A at (1, 2): dx 4, dy 3, 5 m, so 0.005 km. Alpha at (5, 5) would have been 0
    // km had it survived the reload.
    EXPECT_EQ(NearestAirbase(ab, {5, 5}), "A (0.005 km)");
}

TEST_F(CoordinatesLoader, MissingOrUnreadableFileEmptiesTableAndCustomLocations) {
    const std::string file = WriteFile("c.csv", kCoordsHead + "1;1;A;1;2\r\n");
    const Lines missing = {"Uhm :( Missing airbase coodinates file", "       '" + dir + "x.csv'"};

    LoadAirbaseCoordinates(s, ab, file);
    AddCustomLocation(ab, "Alpha", {5, 5});
    // Like the airfield report, this empties the table, custom locations included, without reading
    // anything.
    ReportMissingCoordinatesFile(s, ab, dir + "x.csv");
    EXPECT_TRUE(ab.AirbaseCoordinates.empty());
    EXPECT_EQ(NearestAirbase(ab, {1, 2}), "**");
    EXPECT_EQ(Log(), missing);

    log.Items().Clear();
    LoadAirbaseCoordinates(s, ab, file);
    AddCustomLocation(ab, "Alpha", {5, 5});
    std::filesystem::create_directory(dir + "x.csv");
    // A folder with the file's name clears both kinds of entry and logs the same two lines as a
    // missing file.
    LoadAirbaseCoordinates(s, ab, dir + "x.csv");
    EXPECT_TRUE(ab.AirbaseCoordinates.empty());
    EXPECT_EQ(NearestAirbase(ab, {1, 2}), "**");
    EXPECT_EQ(Log(), missing);
}

TEST_F(CoordinatesLoader, EmptyPathChangesNothing) {
    LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", kCoordsHead + "1;1;A;1;2\r\n"));
    AddCustomLocation(ab, "Alpha", {5, 5});
    LoadAirbaseCoordinates(s, ab, "");
    // The empty path keeps the file entry and the custom location: 2.
    EXPECT_EQ(ab.AirbaseCoordinates.size(), 2u);
}
