// Whole scans of the fixture mission: the run frame, the required modules, the settings
// block, the closing sequence, the log gate and what an error that ends a scan leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Airbase.h"
#include "MissionFixture.h"
#include "MissionSettings.h"
#include "ScanFixture.h"
#include "ScanMission.h"
#include "TestSupport.h"

namespace {

// The four lines a finished scan ends its log with, whatever the log settings.
const std::string kFinal[] = {"", "Done!", "", "//------------------------------------"};

// min keeps the start inside the log, so n = 4 on a two-line log returns both lines.
std::vector<std::string> LastLines(const ScanFixture& f, size_t n) {
    std::vector<std::string> log = f.Log();
    return std::vector<std::string>(log.end() - static_cast<long>(std::min(n, log.size())),
                                    log.end());
}

std::vector<std::string> MemoLines(const TMemo& m) {
    return ScanFixture::LinesOf(m.Lines());
}

// An empty text stops the scan at once: one log line, the same text in the status bar and no CSV.
TEST(ScanMission, EmptyText) {
    ScanFixture f;
    f.Load("");
    ScanMission(f.s, f.ab);
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"Ooops :( empty mission?!"}));
    EXPECT_EQ(f.barStatus.SimpleText, "Ooops :( empty mission?!");
    EXPECT_TRUE(f.Csv().empty());
}

TEST(ScanMission, HeaderMustBeExactlyMissionEquals) {
    struct Case {
        std::string first;
        bool right;
    };
    // Only "mission = " with exactly one trailing space passes, optionally after the byte-order
    // mark; a brace on the line, a missing or extra space, a capital M or a leading space all
    // fail.
    const Case cases[] = {
        {"mission = ", true},   {"\xEF\xBB\xBFmission = ", true},  // a byte-order mark is no text
        {"mission = {", false}, {"mission =", false},
        {"mission =  ", false}, {"Mission = ", false},
        {" mission = ", false},
    };
    // Each header is checked twice, by the predicate alone and by a whole scan, where a wrong one
    // costs one beep and leaves the CSV empty.
    for (const Case& c : cases) {
        EXPECT_EQ(IsMissionHeader(c.first), c.right) << c.first;
        ScanFixture f;
        // The fixture's own "mission = " is cut off and the case's first line put in its place.
        f.Load(c.first + fixture::Mission().substr(std::string("mission = ").size()));
        ScanMission(f.s, f.ab);
        EXPECT_EQ(f.dialogs.beeps, c.right ? 0 : 1) << c.first;
        EXPECT_EQ(f.Csv().empty(), !c.right) << c.first;
    }
}

TEST(ScanMission, WrongHeaderBlock) {
    ScanFixture f;
    f.Load("mission = {\n}\n");
    ScanMission(f.s, f.ab);
    // The message is framed by two rows of 60 '=' and blank lines, and the usual closing lines
    // still follow.
    const std::string equals(60, '=');
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"", equals, "Autschn :( ... wrong mission file ?!",
                                                 equals, "", "Done!", "",
                                                 "//------------------------------------"}));
    EXPECT_EQ(f.dialogs.beeps, 1);
    EXPECT_EQ(f.dialogs.messages,
              (std::vector<std::string>{"Autschn :( ... wrong mission file ?!"}));
    EXPECT_TRUE(f.Csv().empty());
}

TEST(ScanMission, RequiredModules) {
    const std::string table =
        "    [\"requiredModules\"] = \n"
        "    {\n"
        "        [\"F-16C_50\"] = \"F-16C_50\",\n"
        "        [\"FA-18C_hornet\"] = \"FA-18C_hornet\",\n"
        "    }, -- end of [\"requiredModules\"]\n";
    struct Case {
        const char* name;
        std::string replacement;
        std::vector<std::string> log;  // between the two empty lines
        std::vector<std::string> modules;
    };
    // A line without its trailing comma loses one character ('Bee' becomes 'Be'), a key with a
    // number value is not listed, a repeated module is listed each time, and {} with or without
    // blanks or tabs counts as no modules.
    const Case cases[] = {
        {"two modules",
         table,
         {"Required Mod: 'F-16C_50' on line 5", "Required Mod: 'FA-18C_hornet' on line 6"},
         {"F-16C_50", "FA-18C_hornet"}},
        {"tabs, no comma, twice",
         "    [\"requiredModules\"] = \n    {\n\t\t[\"A\"] = \"A\",\n\t [\"Bee\"] = \"Bee\"\n"
         "        [\"A\"] = \"A\",\n        [\"n\"] = 5,\n    }, -- end of [\"requiredModules\"]\n",
         {"Required Mod: 'A' on line 5", "Required Mod: 'Be' on line 6",
          "Required Mod: 'A' on line 7"},
         {"A", "Be", "A"}},
        {"empty on one line", "    [\"requiredModules\"] = {},\n", {"No 'Mods' found!"}, {}},
        {"empty with a blank inside",
         "    [\"requiredModules\"] = { },\n",
         {"No 'Mods' found!"},
         {}},
        {"empty after a tab", "    [\"requiredModules\"] =\t{\t},\n", {"No 'Mods' found!"}, {}},
        {"no table", "", {"'requiredModules' not found! Too old mission file?!"}, {}},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        f.Load(Mutate(fixture::Mission(), table, c.replacement), fixture::Dictionary());
        ScanMission(f.s, f.ab);
        // The expected log is a blank line, the case's lines, a blank line and the theatre line;
        // the real log is cut to that length so later output does not matter.
        std::vector<std::string> expected = {""};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        expected.push_back("");
        expected.push_back("The mission theatre is 'Caucasus'");
        std::vector<std::string> log = f.Log();
        log.resize(std::min(log.size(), expected.size()));
        EXPECT_EQ(log, expected) << c.name;
        // Each module's CSV row is "index;name;" counted from 1, e.g. "2;FA-18C_hornet;".
        std::vector<std::string> csv;
        for (size_t i = 0; i < c.modules.size(); ++i)
            csv.push_back(std::to_string(i + 1) + ";" + c.modules[i] + ";");
        std::vector<std::string> got = f.Csv();
        ASSERT_GE(got.size(), 2u);
        // Rows 0 and 1 are the mission and theatre rows, so row 2 is the modules header only when
        // modules were found.
        if (c.modules.empty()) {
            EXPECT_NE(got[2], "Required Modules:") << c.name;
        } else {
            EXPECT_EQ(got[2], "Required Modules:") << c.name;
            EXPECT_EQ(std::vector<std::string>(got.begin() + 3,
                                               got.begin() + 3 + static_cast<long>(csv.size())),
                      csv)
                << c.name;
        }
        // Every case, even one without a table, runs to the closing separator.
        EXPECT_EQ(f.LastLog(), "//------------------------------------") << c.name;
    }
}

// Without its end marker the table runs to the end of the text, taking every line of the
// module form; the settings are then read again from the top.
TEST(ScanMission, RequiredModulesWithoutEndMarker) {
    ScanFixture f;
    f.Load(Mutate(fixture::Mission(), "    }, -- end of [\"requiredModules\"]\n", ""),
           fixture::Dictionary());
    ScanMission(f.s, f.ab);
    // A table without an end marker is reported with the same words as a missing one.
    EXPECT_TRUE(f.Logged("'requiredModules' not found! Too old mission file?!"));
    EXPECT_TRUE(f.Logged("Required Mod: 'Caucasus' on line 11"));
    EXPECT_TRUE(f.Logged("The mission theatre is 'Caucasus'"));
    EXPECT_EQ(f.LastLog(), "//------------------------------------");
}

// Two header lines, then rows whose second column is the id AirfieldNameById looks up, 22 giving
// Batumi below.
const char* const kAirfields = "head\nhead\n1;22;Batumi\n2;23;Senaki\n";
const char* const kCoords = "head\nhead\n1;22;Batumi;-355000;617000;x\n";

TEST(MissionSettings, TheatreFilesFoundOrMissing) {
    TempDir dir;
    dir.Write("abData/Caucasus.csv", kAirfields);
    dir.Write("abData/Caucasus-Coords.csv", kCoords);
    // These files lie outside abData, where a theatre name climbing out with ".." would reach
    // them.
    dir.Write("other/Evil.csv", kAirfields);
    dir.Write("other/Evil-Coords.csv", kCoords);
    const std::string folder = dir / "abData/";
    // Files that are there but cannot be read are reported like missing ones; the scan goes on.
    const UnreadableFile unreadable = UnreadableFiles()[0];
    ASSERT_TRUE(unreadable.make(folder + "Unreadable.csv"));
    ASSERT_TRUE(unreadable.make(folder + "Unreadable-Coords.csv"));
    struct Case {
        std::string theatre;
        bool loaded;
    };
    // Only Caucasus loads; an absent map, path climbing, "..", a backslash, a tab, an empty name
    // and unreadable files are all reported as missing.
    const Case cases[] = {
        {"Caucasus", true}, {"Nevada", false},     {"../other/Evil", false},
        {"..", false},      {"a\\b", false},       {"Cauca\tsus", false},
        {"", false},        {"Unreadable", false},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        f.s.abDataFolder = folder;
        f.Load(Mutate(fixture::Mission(), "\"Caucasus\"", "\"" + c.theatre + "\""),
               fixture::Dictionary());
        ScanMission(f.s, f.ab);
        // The paths are built from the raw name, because the log names the files it would read
        // even for a rejected name.
        const std::string airfields = folder + c.theatre + ".csv";
        const std::string coords = folder + c.theatre + "-Coords.csv";
        // The check starts at the theatre line and compares the block after it; the missing-file
        // lines are expected only for cases that do not load.
        int at = f.LogIndex("The mission theatre is '" + c.theatre + "'");
        ASSERT_GE(at, 0) << c.theatre;
        std::vector<std::string> expected = {"The mission theatre is '" + c.theatre + "'",
                                             "",
                                             "The airbase files:",
                                             "'" + airfields + "'",
                                             "'" + coords + "'",
                                             ""};
        if (!c.loaded) {
            expected.insert(expected.end(),
                            {"Uhm :( Missing airbase data file :(", "       '" + airfields + "'",
                             "Uhm :( Missing airbase coodinates file", "       '" + coords + "'"});
        }
        std::vector<std::string> log = f.Log();
        // The end of the slice is clipped to the log's end, so a short log fails the comparison
        // instead of reading past the end.
        std::vector<std::string> got(
            log.begin() + at, log.begin() + std::min<long>(at + static_cast<long>(expected.size()),
                                                           static_cast<long>(log.size())));
        EXPECT_EQ(got, expected) << c.theatre;
        EXPECT_EQ(f.ab.AirfieldTable.empty(), !c.loaded) << c.theatre;
        // The CSV theatre row shows the raw name whether or not its files were loaded.
        EXPECT_EQ(f.Csv()[1], "Theatre:;'" + c.theatre + "'");
        EXPECT_EQ(f.LastLog(), "//------------------------------------") << c.theatre;
    }
    // A slash makes a name unsafe; spaces and non-ASCII letters do not.
    EXPECT_TRUE(UnsafeTheatreName("x/y"));
    EXPECT_FALSE(UnsafeTheatreName("Persian Gulf"));
    EXPECT_FALSE(UnsafeTheatreName("Ünïcødé"));
}

// A later mission on a map without files, or naming no map at all, must not inherit the
// previous map's airbases.
TEST(MissionSettings, ALaterMissionWithoutItsTheatresFilesEmptiesTheTables) {
    const struct {
        const char* name;
        std::string from, to;
    } cases[] = {
        {"no files for its theatre", "\"Caucasus\"", "\"Nevada\""},
        {"no theatre line", "    [\"theatre\"] = \"Caucasus\",\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("abData/Caucasus.csv", kAirfields);
        dir.Write("abData/Caucasus-Coords.csv", kCoords);
        ScanFixture f;
        f.s.abDataFolder = dir / "abData/";
        // The first scan loads Caucasus, so Batumi at id 22 and its coordinates are present before
        // the second mission is scanned.
        f.Load(fixture::Mission(), fixture::Dictionary());
        ScanMission(f.s, f.ab);
        ASSERT_EQ(AirfieldNameById(f.ab, 22), "Batumi");
        ASSERT_FALSE(f.ab.AirbaseCoordinates.empty());
        f.Load(Mutate(fixture::Mission(), c.from, c.to), fixture::Dictionary());
        f.s.csvLines.Clear();  // as every run does
        ScanMission(f.s, f.ab);
        EXPECT_TRUE(f.ab.AirfieldTable.empty());
        // "--" is the name shown for an id not in the table.
        EXPECT_EQ(AirfieldNameById(f.ab, 22), "--");
        // Only the FARPs of the second mission remain.
        for (const auto& [key, pos] : f.ab.AirbaseCoordinates)
            EXPECT_EQ(key.substr(0, 2), "* ");
        EXPECT_EQ(f.ab.airfieldFileLines.Count(), 0);
        EXPECT_EQ(f.ab.coordinatesFileLines.Count(), 0);
        // The plane group's take-off at airdrome 22 no longer shows the other map's name.
        bool rowSeen = false;
        // Plane-group rows are found by ";airplane;", and rowSeen makes sure at least one was
        // checked, so an empty CSV cannot pass.
        for (const std::string& row : f.Csv()) {
            if (row.find(";airplane;") == std::string::npos) continue;
            rowSeen = true;
            EXPECT_EQ(row.find("Batumi"), std::string::npos) << row;
        }
        EXPECT_TRUE(rowSeen);
    }
}

TEST(MissionSettings, DefaultFolderIsBesideTheProgram) {
    ScanState s;
    // With no folder set, abData/ beside the program is used; a set folder gets a trailing slash,
    // "/data/ab" giving "/data/ab/".
    EXPECT_EQ(AbDataFolder(s), ApplicationFolder() + "abData/");
    s.abDataFolder = "/data/ab";
    EXPECT_EQ(AbDataFolder(s), "/data/ab/");
}

TEST(MissionSettings, DescriptionsAndSortie) {
    ScanFixture f;
    // The old text shows the scan replaces a memo's contents instead of appending to them.
    f.memMission.Lines().Add("old text");
    f.Load(fixture::Mission(), fixture::Dictionary());
    ScanMission(f.s, f.ab);
    // The three backslash-continued lines become three memo lines, and the escaped quotes stay as
    // written.
    EXPECT_EQ(MemoLines(f.memMission),
              (std::vector<std::string>{"First line", "Second \\\"quoted\\\",", "Third line"}));
    EXPECT_EQ(MemoLines(f.memBlues), (std::vector<std::string>{"Blue task"}));
    EXPECT_EQ(MemoLines(f.memReds), (std::vector<std::string>{"Red task"}));
    EXPECT_TRUE(MemoLines(f.memNeutrals).empty());
    EXPECT_EQ(f.lblTheatre.Caption, "Mission theatre/sortie = 'Caucasus' / 'Operation Dawn'");

    // Without a dictionary the memos stay empty and the sortie is "--".
    ScanFixture bare;
    bare.Load(fixture::Mission());
    ScanMission(bare.s, bare.ab);
    EXPECT_TRUE(MemoLines(bare.memMission).empty());
    EXPECT_EQ(bare.lblTheatre.Caption, "Mission theatre/sortie = 'Caucasus' / '--'");
}

// Description keys written after the coalition table are read where the settings did not
// hold them; a key read before the table, even one without a text, keeps its memo.
TEST(MissionSettings, DescriptionsAfterTheCoalitionTable) {
    const std::string blue = "    [\"descriptionBlueTask\"] = \"DictKey_descriptionBlueTask_3\",\n";
    const std::string red = "    [\"descriptionRedTask\"] = \"DictKey_descriptionRedTask_2\",\n";
    const std::string sortie = "    [\"sortie\"] = \"DictKey_sortie_5\",\n";
    // Blue and red task lines leave the settings block; red and a late descriptionText go right
    // after the coalition table, and blue, a late neutrals task and a second late blue task go
    // after the sortie.
    std::string mission = Mutate(Mutate(fixture::Mission(), blue, ""), red, "");
    mission = Mutate(mission, "    }, -- end of [\"coalition\"]\n",
                     "    }, -- end of [\"coalition\"]\n" + red +
                         "    [\"descriptionText\"] = \"DictKey_late_6\",\n");
    mission = Mutate(mission, sortie,
                     sortie + blue + "    [\"descriptionNeutralsTask\"] = \"DictKey_late_6\",\n" +
                         "    [\"descriptionBlueTask\"] = \"DictKey_late_6\",\n");
    const std::string dictionary = Mutate(fixture::Dictionary(), "} -- end of dictionary\n",
                                          "    [\"DictKey_late_6\"] = \"Late text\",\n"
                                          "} -- end of dictionary\n");
    ScanFixture f;
    f.chkReduceSpam.SetChecked(false);
    f.Load(mission, dictionary);
    ScanMission(f.s, f.ab);
    // descriptionText and neutrals were read before the table, so Late text does not replace
    // "First line" or the empty neutrals memo; blue takes its first key after the table, "Blue
    // task", not the later one.
    EXPECT_EQ(MemoLines(f.memMission),
              (std::vector<std::string>{"First line", "Second \\\"quoted\\\",", "Third line"}));
    EXPECT_EQ(MemoLines(f.memBlues), (std::vector<std::string>{"Blue task"}));
    EXPECT_EQ(MemoLines(f.memReds), (std::vector<std::string>{"Red task"}));
    EXPECT_TRUE(MemoLines(f.memNeutrals).empty());
    // The sortie and the end of the text are found as before.
    EXPECT_EQ(f.lblTheatre.Caption, "Mission theatre/sortie = 'Caucasus' / 'Operation Dawn'");
    EXPECT_TRUE(f.Logged("=== Game Over! ==="));
    // lineIndex equal to the line count shows the scan ran through the whole text despite the keys
    // after the table.
    EXPECT_EQ(f.s.lineIndex, f.s.missionLines.Count());
}

TEST(MissionSettings, SettingsLineCases) {
    const std::string theatre = "    [\"theatre\"] = \"Caucasus\",\n";
    const std::string sortie = "    [\"sortie\"] = \"DictKey_sortie_5\",\n";
    const std::string last = "} -- end of mission\n";
    struct Case {
        const char* name;
        std::function<std::string(std::string)> edit;
        std::string label;  // the theatre/sortie label
        // How many times "The mission theatre is" is expected in the log.
        int theatreLines;
    };
    // A sortie only before the table shows its dictionary key unresolved; a missing one, or one
    // after the last line, gives "--"; a second theatre wins and is logged twice; a missing comma
    // costs a letter; a "coalitions" key does not end the settings; a theatre after the table is
    // not read.
    const Case cases[] = {
        {"sortie only before the coalition table",
         [&](std::string t) { return Mutate(Mutate(t, sortie, ""), theatre, theatre + sortie); },
         "Mission theatre/sortie = 'Caucasus' / 'DictKey_sortie_5'", 1},
        {"no sortie", [&](std::string t) { return Mutate(t, sortie, ""); },
         "Mission theatre/sortie = 'Caucasus' / '--'", 1},
        {"the sortie line is the last line",
         [&](std::string t) { return Mutate(Mutate(t, sortie, ""), last, last + sortie); },
         "Mission theatre/sortie = 'Caucasus' / '--'", 1},
        {"second theatre",
         [&](std::string t) {
             return Mutate(t, theatre, theatre + "    [\"theatre\"] = \"Nevada\",\n");
         },
         "Mission theatre/sortie = 'Nevada' / 'Operation Dawn'", 2},
        {"no trailing comma",
         [&](std::string t) { return Mutate(t, theatre, "    [\"theatre\"] = \"Caucasus\"\n"); },
         "Mission theatre/sortie = 'Caucasu' / 'Operation Dawn'", 1},
        {"coalitions key does not end the block",
         [&](std::string t) {
             return Mutate(
                 t, theatre,
                 "    [\"coalitions\"] = \n    {\n    }, -- end of [\"coalitions\"]\n" + theatre);
         },
         "Mission theatre/sortie = 'Caucasus' / 'Operation Dawn'", 1},
        {"theatre after the coalition table",
         [&](std::string t) { return Mutate(Mutate(t, theatre, ""), sortie, sortie + theatre); },
         "Mission theatre/sortie = '--' / 'Operation Dawn'", 0},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        f.Load(c.edit(fixture::Mission()), fixture::Dictionary());
        ScanMission(f.s, f.ab);
        EXPECT_EQ(f.lblTheatre.Caption, c.label) << c.name;
        EXPECT_EQ(f.LogCount("The mission theatre is '"), c.theatreLines) << c.name;
        EXPECT_EQ(f.LastLog(), "//------------------------------------") << c.name;
    }
}

TEST(ScanClosing, LabelsAndCsvHead) {
    DecimalSeparatorGuard english;
    ScanFixture f;
    f.s.archivePath = "/missions/Op Red.miz";
    // The label shows this time as year-month-day with the month's short name, then hours, minutes
    // and seconds.
    f.s.archiveDateTime = EncodeDateTime(2021, 3, 7, 14, 5, 9);
    f.Load(fixture::Mission(), fixture::Dictionary());
    ScanMission(f.s, f.ab);
    EXPECT_EQ(f.lblMizName.Caption, "Mission file           = '/missions/Op Red.miz'");
    EXPECT_EQ(f.lblDateTime.Caption, "Mission FILE date/time =  2021-Mar-07 / 14:05:09");
    std::vector<std::string> csv = f.Csv();
    ASSERT_GE(csv.size(), 2u);
    // Row 0 holds only the archive's file name in single quotes with a trailing ";"; the theatre
    // row has no trailing ";".
    EXPECT_EQ(csv[0], "Mission:;'Op Red.miz';");
    EXPECT_EQ(csv[1], "Theatre:;'Caucasus'");

    ScanFixture none;
    none.Load(Mutate(fixture::Mission(), "    [\"theatre\"] = \"Caucasus\",\n", ""));
    ScanMission(none.s, none.ab);
    EXPECT_EQ(none.Csv()[1], "Theatre:;'--'");

    // A ";" in the archive's or the theatre's name stays inside its cell.
    ScanFixture semicolon;
    semicolon.s.archivePath = "/missions/Op;Red.miz";
    semicolon.Load(Mutate(fixture::Mission(), "\"Caucasus\"", "\"Cauca;sus\""));
    ScanMission(semicolon.s, semicolon.ab);
    csv = semicolon.Csv();
    ASSERT_GE(csv.size(), 2u);
    // A name holding ";" is wrapped in double quotes around the single-quoted text, so a CSV
    // reader keeps it in one cell.
    EXPECT_EQ(csv[0], "Mission:;\"'Op;Red.miz'\";");
    EXPECT_EQ(csv[1], "Theatre:;\"'Cauca;sus'\"");

    // A backslash is part of the archive's name.
    ScanFixture backslash;
    backslash.s.archivePath = "/missions/Op\\Red.miz";
    backslash.Load(fixture::Mission());
    ScanMission(backslash.s, backslash.ab);
    // Only "/" splits the path, so the backslash stays in the file name.
    EXPECT_EQ(backslash.Csv()[0], "Mission:;'Op\\Red.miz';");
}

TEST(ScanClosing, EndOfTextAndSummary) {
    ScanFixture f;
    // Reduce log output must be off, since it hides the closing lines checked here (see
    // LogGating).
    f.chkReduceSpam.SetChecked(false);
    f.Load(fixture::Mission(), fixture::Dictionary());
    ScanMission(f.s, f.ab);
    const int lines = f.s.missionLines.Count();
    // The reached line names the text's last line; the next four log lines are blank, Game Over,
    // blank and Summary.
    int reached = f.LogIndex("reached line " + std::to_string(lines) + ": } -- end of mission");
    ASSERT_GE(reached, 0);
    std::vector<std::string> log = f.Log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + reached + 1, log.begin() + reached + 5),
              (std::vector<std::string>{"", "=== Game Over! ===", "", "Summary:"}));
    EXPECT_TRUE(f.Logged("Total number of units = " + std::to_string(f.s.totalUnits)));
    EXPECT_EQ(f.s.lineIndex, lines);
    EXPECT_TRUE(f.s.logEnabled);

    // A line holding E-O-F after the sortie line ends the run to the end quietly.
    ScanFixture eof;
    eof.chkReduceSpam.SetChecked(false);
    // The version value becomes the string "E-O-F", so there is no reached line and no Game Over,
    // but the summary is still written.
    eof.Load(Mutate(fixture::Mission(), "[\"version\"] = 21,", "[\"version\"] = \"E-O-F\","),
             fixture::Dictionary());
    ScanMission(eof.s, eof.ab);
    EXPECT_EQ(eof.LogStarting("reached line "), -1);
    EXPECT_FALSE(eof.Logged("=== Game Over! ==="));
    EXPECT_TRUE(eof.Logged("Summary:"));
}

TEST(ScanClosing, NoGroupsAtAll) {
    std::string t = fixture::Mission();
    // Everything from the blue side up to the end of the coalition table is cut out, leaving no
    // sides at all.
    size_t a = t.find("        [\"blue\"] = \n");
    size_t b = t.find("    }, -- end of [\"coalition\"]");
    t = t.substr(0, a) + t.substr(b);
    ScanFixture f;
    f.chkReduceSpam.SetChecked(false);
    f.Load(t, fixture::Dictionary());
    ScanMission(f.s, f.ab);
    int summary = f.LogIndex("Summary:");
    ASSERT_GE(summary, 0);
    std::vector<std::string> log = f.Log();
    const std::string dashes(65, '-');
    EXPECT_EQ(
        std::vector<std::string>(log.begin() + summary, log.begin() + summary + 5),
        (std::vector<std::string>{"Summary:", dashes, "Total number of units = 0", dashes, ""}));
    // No archive path was set, so the mission row holds an empty name; only the header rows and
    // the modules remain.
    EXPECT_EQ(f.Csv(),
              (std::vector<std::string>{"Mission:;'';", "Theatre:;'Caucasus'",
                                        "Required Modules:", "1;F-16C_50;", "2;FA-18C_hornet;"}));
}

// Which parts of a scan reach the log, for every setting of the trace switch, "Reduce log
// output" and "Show airbase info".
TEST(ScanMission, LogGating) {
    // Bit 0 is the trace switch, bit 1 Reduce log output and bit 2 Show airbase info, so all eight
    // settings are run.
    for (int bits = 0; bits < 8; ++bits) {
        const bool trace = bits & 1, reduce = bits & 2, airbase = bits & 4;
        ScanFixture f;
        f.s.verboseTrace = trace;
        f.chkReduceSpam.SetChecked(reduce);
        f.chkAirbaseInfo.SetChecked(airbase);
        f.Load(fixture::Mission(), fixture::Dictionary());
        ScanMission(f.s, f.ab);
        const std::string name = "trace " + std::to_string(trace) + " reduce " +
                                 std::to_string(reduce) + " airbase " + std::to_string(airbase);
        EXPECT_TRUE(f.Logged("Required Mod: 'F-16C_50' on line 5")) << name;
        EXPECT_TRUE(f.Logged("The mission theatre is 'Caucasus'")) << name;
        EXPECT_EQ(f.Logged(">>>> Current coalition is 'blue' (line 19)"), trace) << name;
        EXPECT_EQ(f.LogStarting("'end-of-coalition' detected at line ") >= 0, trace) << name;
        EXPECT_EQ(f.Logged("The mission sortie is 'Operation Dawn'"), trace) << name;
        // The airbase tables are logged only with airbase info on and reduce off.
        EXPECT_EQ(f.Logged("Theatre Airfields Table:"), airbase && !reduce) << name;
        EXPECT_EQ(f.Logged("Link Units Table:"), airbase && !reduce) << name;
        EXPECT_EQ(f.Logged("=== Game Over! ==="), !reduce) << name;
        EXPECT_EQ(f.Logged("Summary:"), !reduce) << name;
        EXPECT_EQ(f.Logged("Group Details:"), !reduce) << name;
        EXPECT_EQ(LastLines(f, 4), std::vector<std::string>(std::begin(kFinal), std::end(kFinal)))
            << name;
        EXPECT_TRUE(f.s.logEnabled) << name;
        EXPECT_GE(f.Csv().size(), 5u) << name;  // the CSV is never gated
    }
}

// Replaces the first occurrence of from that follows anchor.
std::string MutateAfter(const std::string& text, std::string_view anchor, std::string_view from,
                        std::string_view to) {
    // A missing anchor throws, so a change to the fixture fails loudly instead of testing nothing;
    // only the text from the anchor on is searched, e.g. the first x after "FARP" rather than the
    // first unit's x.
    const size_t at = text.find(anchor);
    if (at == std::string::npos) throw std::logic_error("fixture lacks: " + std::string(anchor));
    return text.substr(0, at) + Mutate(text.substr(at), from, to);
}

// The message of a value that stops the scan: the line that holds it, trimmed, and the
// conversion's own words.
std::string BadValue(const std::string& text, std::string_view line, std::string_view value,
                     std::string_view kind) {
    const size_t at = text.find(line);
    if (at == std::string::npos) throw std::logic_error("text lacks: " + std::string(line));
    int number = 1;
    for (size_t i = 0; i < at; ++i)
        number += text[i] == '\n';
    return "Mission line " + std::to_string(number) + " \"" + std::string(line) +
           "\" could not be read: '" + std::string(value) + "' is not a valid " +
           std::string(kind) + " value";
}

// An error that ends a scan: logEnabled is set again, no final lines, and the message
// names the mission line.
TEST(ScanMission, ErrorsNameTheMissionLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string full = fixture::Mission();
    const std::string floating = "floating point", integer = "integer";
    // The plane group's frequency, and an ICLS action in the ship group's route.
    const std::string groupFrequency =
        Mutate(full, "[\"hidden\"] = false,\n",
               "[\"hidden\"] = false,\n" + fixture::Pad(32) + "[\"frequency\"] = 251x,\n");
    const std::string icls =
        Mutate(full, "\"Turning Point\",\n",
               "\"Turning Point\",\n" + fixture::Pad(44) + "[\"tasks\"] = \n" + fixture::Pad(44) +
                   "{\n" + fixture::Pad(48) + "[\"id\"] = \"ActivateICLS\",\n" + fixture::Pad(48) +
                   "[\"channel\"] = 1x,\n" + fixture::Pad(44) + "}, -- end of [\"tasks\"]\n");
    const std::string shipHeading = Mutate(full, "[\"heading\"] = 0,", "[\"heading\"] = east,");
    const std::string shipFrequency =
        Mutate(full, "[\"frequency\"] = 127500000,", "[\"frequency\"] = 127.5 MHz,");
    const std::string heliport = Mutate(full, "[\"heliport_frequency\"] = \"127.5\",",
                                        "[\"heliport_frequency\"] = \"127.5x\",");
    const std::string farpX = MutateAfter(full, "\"FARP\",", "[\"x\"] = 2000,", "[\"x\"] = 2000m,");
    const std::string farpY = MutateAfter(full, "\"FARP\",", "[\"y\"] = 1000,", "[\"y\"] = 1000m,");
    const std::string tacanX =
        MutateAfter(full, "\"TACAN_beacon\",", "[\"x\"] = 2000,", "[\"x\"] = 2000m,");
    const std::string tacanY =
        MutateAfter(full, "\"TACAN_beacon\",", "[\"y\"] = 1000,", "[\"y\"] = 1000m,");
    // A route's ID values, on the line below the take-off action.
    const std::string airdrome = Mutate(full, "[\"airdromeId\"] = 22,", "[\"airdromeId\"] = 2x,");
    const std::string linkUnit = Mutate(full, "[\"airdromeId\"] = 22,", "[\"linkUnit\"] = 2x,");
    const std::string helipad = Mutate(full, "[\"airdromeId\"] = 22,", "[\"helipadId\"] = 2x,");
    // The text ends just before the ship category, inside the USA entry; cutLines counts its lines
    // so the message can name the last one.
    const std::string cut = full.substr(0, full.find("                    [\"ship\"] = \n"));
    int cutLines = 0;
    for (char c : cut)
        cutLines += c == '\n';
    // This text ends just before the coalition key, so no side is ever opened.
    const std::string noCoalition = full.substr(0, full.find("    [\"coalition\"] = \n"));
    int noCoalitionLines = 0;
    for (char c : noCoalition)
        noCoalitionLines += c == '\n';
    const Case cases[] = {
        {"text ends inside a country", cut,
         "Unexpected end of the mission text after line " + std::to_string(cutLines) +
             " (its last line): a block of the mission is not closed."},
        {"no coalition table", noCoalition,
         "Unexpected end of the mission text after line " + std::to_string(noCoalitionLines) +
             " (its last line): a block of the mission is not closed."},
        {"country entry without a number",
         Mutate(full, "\n                [5] = \n", "\n                [x] = \n"),
         "Mission line 165 \"[x] =\" could not be read: 'x' is not a valid integer value"},
        {"group frequency", groupFrequency,
         BadValue(groupFrequency, "[\"frequency\"] = 251x,", "251x", floating)},
        {"ICLS channel", icls, BadValue(icls, "[\"channel\"] = 1x,", "1x", integer)},
        {"ship heading", shipHeading,
         BadValue(shipHeading, "[\"heading\"] = east,", "east", floating)},
        {"ship frequency", shipFrequency,
         BadValue(shipFrequency, "[\"frequency\"] = 127.5 MHz,", "127.5 MHz", floating)},
        {"heliport frequency", heliport,
         BadValue(heliport, "[\"heliport_frequency\"] = \"127.5x\",", "127.5x", floating)},
        {"FARP x", farpX, BadValue(farpX, "[\"x\"] = 2000m,", "2000m", floating)},
        {"FARP y", farpY, BadValue(farpY, "[\"y\"] = 1000m,", "1000m", floating)},
        {"TACAN x", tacanX, BadValue(tacanX, "[\"x\"] = 2000m,", "2000m", floating)},
        {"TACAN y", tacanY, BadValue(tacanY, "[\"y\"] = 1000m,", "1000m", floating)},
        {"route airdrome", airdrome, BadValue(airdrome, "[\"airdromeId\"] = 2x,", "2x", integer)},
        {"route link unit", linkUnit, BadValue(linkUnit, "[\"linkUnit\"] = 2x,", "2x", integer)},
        {"route helipad", helipad, BadValue(helipad, "[\"helipadId\"] = 2x,", "2x", integer)},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        f.Load(c.text, fixture::Dictionary());
        // A scan that returns without an EScanError is a failure; the message is compared only
        // when one is thrown.
        try {
            ScanMission(f.s, f.ab);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EScanError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // After the error the log is enabled again, no Done! was written and the dictionary index
        // is not built, so a new run starts from a clean state; the header of the next run still
        // reaches the log.
        EXPECT_TRUE(f.s.logEnabled) << c.name;
        EXPECT_FALSE(f.Logged("Done!")) << c.name;
        EXPECT_FALSE(f.s.dictIndex.built) << c.name;
        f.s.AddLog("next run");  // the next run's header reaches the log
        EXPECT_EQ(f.LastLog(), "next run") << c.name;
    }
}

}  // namespace
