/*
 * Tests the theatre airbase list: LoadTheatreAirbases fills a shared current list from an
 * airfield-format file, and GetTheatreAirbases hands back a copy of it. The fixture resets the
 * current list before and after each test, so no list leaks between tests. Unlike the scan tables,
 * this list keeps duplicates and file order, logs every row as it reads, and raises an exception
 * for an unreadable file. The tests also check out-of-range access, that empty loads keep the
 * name, and that copies and the scan tables stay apart.
 */
#include "AirbaseFixture.h"
#include "TheatreAirbases.h"

using Lines = std::vector<std::string>;

struct TheatreList : AirbaseFixture {
    void SetUp() override {
        AirbaseFixture::SetUp();
        ResetCurrentTheatre();
    }
    void TearDown() override {
        ResetCurrentTheatre();
        AirbaseFixture::TearDown();
    }
};

// AirbaseAt counts from 1 to NrOfAirBases.
static Lines Entries(const TheatreAirbases& t) {
    Lines out;
    for (int k = 1; k <= t.NrOfAirBases(); ++k)
        out.push_back(std::to_string(t.AirbaseAt(k).GetAirbaseID()) + "=" +
                      t.AirbaseAt(k).GetAirbaseName());
    return out;
}

TEST_F(TheatreList, StartsUnnamedAndEmptyAndGivesStarsOutOfRange) {
    TheatreAirbases t = GetTheatreAirbases();
    EXPECT_EQ(t.GetTheatreName(), "Theatre??");
    EXPECT_EQ(t.NrOfAirBases(), 0);
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    // t is a copy, so it must be fetched again to see the load.
    t = GetTheatreAirbases();
    // Index 0, a negative index and one past the end all give ID 0 and "**".
    for (int n : {0, -1, t.NrOfAirBases() + 1}) {
        EXPECT_EQ(t.AirbaseAt(n).GetAirbaseID(), 0);
        EXPECT_EQ(t.AirbaseAt(n).GetAirbaseName(), "**");
    }
    EXPECT_EQ(t.AirbaseAt(1).GetAirbaseName(), "Nellis");
}

TEST_F(TheatreList, LoadLogsTheFileNumbersAndKeepsDuplicatesInOrder) {
    LoadTheatreAirbases(
        s, "Nevada", WriteFile("n.csv", kAirfieldHead + "7;4;Nellis;x\r\n3;4;Nellis\r\n9;12;\r\n"));
    // Each row shows the file's n column, then the ID and name; an extra field is dropped and an
    // empty name is accepted. The table closes with an empty line.
    EXPECT_EQ(Log(), (Lines{"    n |   ID | Name", std::string(28, '-'), "    7 |    4 | Nellis",
                            "    3 |    4 | Nellis", "    9 |   12 | ", ""}));
    TheatreAirbases t = GetTheatreAirbases();
    EXPECT_EQ(t.GetTheatreName(), "Nevada");
    // Both Nellis rows stay, in file order.
    EXPECT_EQ(Entries(t), (Lines{"4=Nellis", "4=Nellis", "12="}));
}

TEST_F(TheatreList, ABadLineEndsTheListWithoutTheClosingLine) {
    for (const char* bad : {"3;5", "", "3;x;Name"}) {
        SCOPED_TRACE(bad);
        log.Items().Clear();
        LoadTheatreAirbases(
            s, "Caucasus",
            WriteFile("c.csv", kAirfieldHead + "1;12;A\r\n2;13;B\r\n" + bad + "\r\n4;14;D\r\n"));
        // A line with too few fields, an empty line or a non-numeric ID ends the list; the
        // complaint replaces the closing empty line, and D is never read.
        EXPECT_EQ(Log(), (Lines{"    n |   ID | Name", std::string(28, '-'), "    1 |   12 | A",
                                "    2 |   13 | B", "Auw auw auw :("}));
        EXPECT_EQ(Entries(GetTheatreAirbases()), (Lines{"12=A", "13=B"}));
    }
}

TEST_F(TheatreList, EmptyPathOrHeaderOnlyFileEmptiesTheListButKeepsTheName) {
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    log.Items().Clear();
    // The empty path empties the list; the name is checked only after the header-only load below.
    LoadTheatreAirbases(s, "Syria", "");
    EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 0);
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    log.Items().Clear();
    LoadTheatreAirbases(s, "Syria", WriteFile("s.csv", kAirfieldHead));
    TheatreAirbases t = GetTheatreAirbases();
    // A load without entries keeps the previous theatre name "Nevada" rather than taking "Syria".
    EXPECT_EQ(t.GetTheatreName(), "Nevada");
    EXPECT_EQ(t.NrOfAirBases(), 0);
    EXPECT_TRUE(Log().empty());
}

// A file that cannot be read raises, naming the file and the system's reason; the list is
// emptied first and nothing is logged.
TEST_F(TheatreList, UnreadableFileRaisesWithTheSystemsReason) {
    struct Case {
        std::string what, reason;
        std::function<bool(const std::string&)> make;
    };
    std::vector<Case> cases = {
        {"missing file", "No such file or directory", [](const std::string&) { return true; }},
        {"folder", "Is a directory",
         [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }}};
    for (const UnreadableFile& u : UnreadableFiles())
        cases.push_back({u.what, u.reason, u.make});
    for (const Case& c : cases) {
        const std::string path = dir + c.what + ".csv";
        if (!c.make(path)) continue;  // mode 000 stops no root
        // Loading Nevada first makes the emptying and the kept name visible.
        LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
        log.Items().Clear();
        std::string raised;
        try {
            LoadTheatreAirbases(s, "Syria", path);
        } catch (const Exception& e) {
            raised = e.what();
        }
        EXPECT_NE(raised.find(path), std::string::npos) << c.what << ": " << raised;
        EXPECT_NE(raised.find(c.reason), std::string::npos) << c.what << ": " << raised;
        EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 0) << c.what;
        EXPECT_EQ(GetTheatreAirbases().GetTheatreName(), "Nevada") << c.what;
        EXPECT_TRUE(Log().empty()) << c.what;
    }
}

TEST_F(TheatreList, CopiesAreIndependentAndLoadsNeverTouchTheScanTables) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;Scan\r\n"));
    LoadTheatreAirbases(s, "A", WriteFile("a.csv", kAirfieldHead + "1;1;One\r\n2;2;Two\r\n"));
    TheatreAirbases copy = GetTheatreAirbases();
    LoadTheatreAirbases(s, "B", WriteFile("b.csv", kAirfieldHead + "1;3;Three\r\n"));
    // The copy keeps A's two entries after B is loaded.
    EXPECT_EQ(Entries(copy), (Lines{"1=One", "2=Two"}));
    EXPECT_EQ(copy.GetTheatreName(), "A");
    EXPECT_EQ(Entries(GetTheatreAirbases()), (Lines{"3=Three"}));
    copy.ClearAirbases();
    // Clearing the copy leaves the current list with its one entry.
    EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 1);
    // Theatre loads leave the scan airfield table alone.
    EXPECT_EQ(AirfieldNameById(ab, 12), "Scan");
}
