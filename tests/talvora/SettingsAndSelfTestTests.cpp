// Settings round trips and the hidden airbase self-test.
#include <gtest/gtest.h>

#include "AirbaseSelfTest.h"
#include "IniFiles.h"
#include "MainSettings.h"
#include "ShellTestSupport.h"
#include "TheatreAirbases.h"

// With no ini file, the bounds passed in come back unchanged. The flags take their defaults:
// reduce-spam on, airbase and show-all off.
TEST(MainSettings, DefaultsWithoutAFile) {
    TempFolder t;
    MainSettings s = ReadMainSettings(t.path() + "talvora.ini", {10, 20, 501, 501});
    EXPECT_EQ(s.bounds, (WindowBounds{10, 20, 501, 501}));
    EXPECT_TRUE(s.reduceSpam);
    EXPECT_FALSE(s.showAirbase);
    EXPECT_FALSE(s.showAll);
    EXPECT_EQ(s.lastUsed, DefaultLastUsedFolder());
}

TEST(MainSettings, RoundTripAndOddValues) {
    TempFolder t;
    const std::string ini = t.path() + "talvora.ini";
    // The fields in order: bounds, reduceSpam, showAirbase, showAll, lastUsed. Each flag is given
    // the opposite of its default, so a field that was never written would show.
    MainSettings s{{11, 22, 600, 700}, false, true, true, "/data/missions/"};
    WriteMainSettings(ini, s);
    MainSettings back = ReadMainSettings(ini, {});
    EXPECT_EQ(back.bounds, s.bounds);
    EXPECT_FALSE(back.reduceSpam);
    EXPECT_TRUE(back.showAirbase);
    EXPECT_TRUE(back.showAll);
    EXPECT_EQ(back.lastUsed, "/data/missions/");
    // The raw text is checked too, because flags are stored as 0 and 1.
    const std::string text = ReadFile(ini);
    EXPECT_NE(text.find("ReduceSpam=0"), std::string::npos);
    EXPECT_NE(text.find("ShowAll=1"), std::string::npos);

    // A value that is no integer keeps the window's own; any non-zero integer is true; key
    // names compare without regard to case; an empty LastUsed stays empty (the caller then
    // takes the executable's folder).
    t.Write("odd.ini", "[main]\nwidth=wide\nreducespam=0\nShowAll=7\n[PATH]\nLastUsed=\n");
    MainSettings odd = ReadMainSettings(t.path() + "odd.ini", {1, 2, 3, 4});
    // Only width appears among the bounds, and "wide" fails to parse, so all four values stay 1,
    // 2, 3, 4. ShowAll=7 reads as true.
    EXPECT_EQ(odd.bounds, (WindowBounds{1, 2, 3, 4}));
    EXPECT_FALSE(odd.reduceSpam);
    EXPECT_TRUE(odd.showAll);
    EXPECT_EQ(odd.lastUsed, "");

    // Nothing is written for an empty folder.
    MainSettings empty;
    WriteMainSettings(t.path() + "e.ini", empty);
    EXPECT_EQ(ReadFile(t.path() + "e.ini").find("LastUsed"), std::string::npos);
}

TEST(DescrSettings, RoundTrip) {
    TempFolder t;
    const std::string ini = t.path() + "talvora.ini";
    // There is no file yet, so word wrap defaults to on.
    DescrSettings d = ReadDescrSettings(ini, {0, 0, 501, 701});
    EXPECT_TRUE(d.wordWrap);
    EXPECT_EQ(d.bounds, (WindowBounds{0, 0, 501, 701}));
    WriteDescrSettings(ini, {{5, 6, 600, 800}, false});
    d = ReadDescrSettings(ini, {});
    EXPECT_FALSE(d.wordWrap);
    EXPECT_EQ(d.bounds, (WindowBounds{5, 6, 600, 800}));
}

TEST(WindowPlacement, InstructionsSection) {
    TempFolder t;
    TIniFile ini(t.path() + "x.ini");
    WriteWindowBounds(ini, "INSTR", {160, 268, 440, 601});
    // A second object on the same path, opened while the first still lives, already sees the
    // written section.
    TIniFile again(t.path() + "x.ini");
    EXPECT_EQ(ReadWindowBounds(again, "INSTR", {}), (WindowBounds{160, 268, 440, 601}));
    // A section never written gives back the defaults passed in.
    EXPECT_EQ(ReadWindowBounds(again, "MAIN", {1, 2, 3, 4}), (WindowBounds{1, 2, 3, 4}));
}

class SelfTest : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    // The current theatre is reset before and after each test, so a theatre loaded by one test is
    // never seen by the next.
    void SetUp() override {
        ui.Wire(app);
        ResetCurrentTheatre();
    }
    void TearDown() override { ResetCurrentTheatre(); }
};

TEST_F(SelfTest, ListsTheLoadedTheatre) {
    // The two heading lines are skipped. In each row, the second field shows as the ID and the
    // third as the name.
    t.Write("abData/Nevada.csv", "head one\nhead two\n1;12;Creech\n2;3;Groom Lake\n");
    RunAirbaseSelfTest(app.scan, t.path() + "abData/");
    std::vector<std::string> log = ui.Log();
    // The tail holds nine counter lines, a blank, the theatre's name and count, one line per base
    // and a blank: 9+1+2+2+1 = 15. The log must hold at least 15 lines.
    std::vector<std::string> tail(log.end() - 15, log.end());
    EXPECT_EQ(log[0], "The airbase data file:");
    EXPECT_EQ(log[1], "'" + t.path() + "abData/Nevada.csv'");
    EXPECT_EQ(
        tail,
        (std::vector<std::string>{
            "k =     1", "k =     2", "k =     3", "k =     4", "k =     5", "k =     6",
            "k =     7", "k =     8", "k =     9", "", "TheatreName  = Nevada", "NrOfAirBases = 2",
            "abTable (ID / Name) = 12 / Creech", "abTable (ID / Name) = 3 / Groom Lake", ""}));
}

TEST_F(SelfTest, MissingFile) {
    // No data file is written. The log holds exactly these five lines, with no counter lines at
    // all.
    RunAirbaseSelfTest(app.scan, t.path() + "abData/");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{
                            "The airbase data file:", "'" + t.path() + "abData/Nevada.csv'", "",
                            "No airbase data file found :(", ""}));
}
