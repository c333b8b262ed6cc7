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
    t = GetTheatreAirbases();
    for (int n : {0, -1, t.NrOfAirBases() + 1}) {
        EXPECT_EQ(t.AirbaseAt(n).GetAirbaseID(), 0);
        EXPECT_EQ(t.AirbaseAt(n).GetAirbaseName(), "**");
    }
    EXPECT_EQ(t.AirbaseAt(1).GetAirbaseName(), "Nellis");
}

TEST_F(TheatreList, LoadLogsTheFileNumbersAndKeepsDuplicatesInOrder) {
    EXPECT_TRUE(LoadTheatreAirbases(
        s, "Nevada",
        WriteFile("n.csv", kAirfieldHead + "7;4;Nellis;x\r\n3;4;Nellis\r\n9;12;\r\n")));
    EXPECT_EQ(Log(), (Lines{"    n |   ID | Name", std::string(28, '-'), "    7 |    4 | Nellis",
                            "    3 |    4 | Nellis", "    9 |   12 | ", ""}));
    TheatreAirbases t = GetTheatreAirbases();
    EXPECT_EQ(t.GetTheatreName(), "Nevada");
    EXPECT_EQ(Entries(t), (Lines{"4=Nellis", "4=Nellis", "12="}));
}

TEST_F(TheatreList, ABadLineEndsTheListWithoutTheClosingLine) {
    for (const char* bad : {"3;5", "", "3;x;Name"}) {
        SCOPED_TRACE(bad);
        log.Items().Clear();
        LoadTheatreAirbases(
            s, "Caucasus",
            WriteFile("c.csv", kAirfieldHead + "1;12;A\r\n2;13;B\r\n" + bad + "\r\n4;14;D\r\n"));
        EXPECT_EQ(Log(), (Lines{"    n |   ID | Name", std::string(28, '-'), "    1 |   12 | A",
                                "    2 |   13 | B", "Auw auw auw :("}));
        EXPECT_EQ(Entries(GetTheatreAirbases()), (Lines{"12=A", "13=B"}));
    }
}

TEST_F(TheatreList, EmptyPathOrHeaderOnlyFileEmptiesTheListButKeepsTheName) {
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    log.Items().Clear();
    LoadTheatreAirbases(s, "Syria", "");
    EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 0);
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    log.Items().Clear();
    LoadTheatreAirbases(s, "Syria", WriteFile("s.csv", kAirfieldHead));
    TheatreAirbases t = GetTheatreAirbases();
    EXPECT_EQ(t.GetTheatreName(), "Nevada");
    EXPECT_EQ(t.NrOfAirBases(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TheatreList, UnreadableFileIsReportedToTheCallerNotThrown) {
    LoadTheatreAirbases(s, "Nevada", WriteFile("n.csv", kAirfieldHead + "1;4;Nellis\r\n"));
    EXPECT_FALSE(LoadTheatreAirbases(s, "Nevada", dir + "missing.csv"));
    EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 0);
}

TEST_F(TheatreList, CopiesAreIndependentAndLoadsNeverTouchTheScanTables) {
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12;Scan\r\n"));
    LoadTheatreAirbases(s, "A", WriteFile("a.csv", kAirfieldHead + "1;1;One\r\n2;2;Two\r\n"));
    TheatreAirbases copy = GetTheatreAirbases();
    LoadTheatreAirbases(s, "B", WriteFile("b.csv", kAirfieldHead + "1;3;Three\r\n"));
    EXPECT_EQ(Entries(copy), (Lines{"1=One", "2=Two"}));
    EXPECT_EQ(copy.GetTheatreName(), "A");
    EXPECT_EQ(Entries(GetTheatreAirbases()), (Lines{"3=Three"}));
    copy.ClearAirbases();
    EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 1);
    EXPECT_EQ(AirfieldNameById(ab, 12), "Scan");
}
