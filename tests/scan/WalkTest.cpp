// The coalition walk and the country walker, through whole scans of the fixture mission
// with the trace switch on, and directly on small texts.
#include <gtest/gtest.h>

#include "CoalitionWalk.h"
#include "CountryWalker.h"
#include "MissionFixture.h"
#include "ScanFixture.h"
#include "ScanMission.h"

namespace {

using fixture::Category;
using fixture::Country;
using fixture::Group;
using fixture::Pad;
using fixture::Side;

// Scans text with the trace on and keeps the records the walk filled.
struct WalkResult {
    ScanFixture f;
    ScanRun run;
    explicit WalkResult(const std::string& text, bool trace = true) {
        f.s.verboseTrace = trace;
        f.Load(text, fixture::Dictionary());
        f.s.SetCursor(0);
        while (!LineContains(kCoalitionOpen, f.s.currentLine))
            f.s.currentLine = f.s.NextLine();
        f.s.logEnabled = trace;
        WalkCoalitions(f.s, f.ab, run);
    }
    std::vector<std::string> Countries(const TMizCoalition& c) const {
        std::vector<std::string> names;
        for (int i = 1; i <= c.GetCountryCount(); ++i)
            names.push_back(c.CountryAt(i).GetName());
        return names;
    }
};

// The fixture with its coalition table replaced by the given sides.
std::string WithSides(const std::string& sides) {
    std::string t = fixture::Mission();
    size_t a = t.find("    [\"coalition\"] = \n");
    size_t b = t.find("    }, -- end of [\"coalition\"]");
    return t.substr(0, a) + "    [\"coalition\"] = \n    {\n" + sides + t.substr(b);
}

TEST(CoalitionWalk, FixtureTraceRecordsAndCursor) {
    WalkResult w(fixture::Mission());
    const ScanFixture& f = w.f;
    EXPECT_EQ(w.run.blueCoalition.GetKey(), "blue");
    EXPECT_EQ(w.run.redCoalition.GetKey(), "red");
    EXPECT_EQ(w.run.neutralCoalition.GetKey(), "neutrals");
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{"USA", "UK"}));
    EXPECT_EQ(w.Countries(w.run.redCoalition), (std::vector<std::string>{"Russia"}));
    EXPECT_EQ(w.run.neutralCoalition.GetCountryCount(), 0);
    TMizCountry usa = w.run.blueCoalition.CountryAt(1);
    EXPECT_EQ(usa.GetCategoryGroupCount(catPlane), 1);
    EXPECT_EQ(usa.GetCategoryGroupCount(catShip), 1);
    EXPECT_EQ(usa.GroupAt(1, catShip).GetIndex(), 4);  // the entry's own number
    TMizCountry russia = w.run.redCoalition.CountryAt(1);
    EXPECT_EQ(russia.GetCategoryGroupCount(catHelicopter), 1);
    EXPECT_EQ(russia.GetCategoryGroupCount(catStatic), 1);
    EXPECT_EQ(w.run.blueCoalition.CountryAt(2).GetCategoryGroupCount(catVehicle), 1);

    // The walk stops on the coalition table's end marker and names its line last.
    EXPECT_EQ(f.s.currentLine, "    }, -- end of [\"coalition\"]");
    EXPECT_EQ(f.LastLog(),
              "'end-of-coalition' detected at line " + std::to_string(f.s.lineIndex + 1));

    const std::vector<std::string> expected = {
        ">>>> coa: blue / pos = 9",
        ">>>> Current coalition is 'blue' (line 19)",
        "'country' detected at line 26",
        "New 'country': Count = 1, index [2], @line 28)",
        "Found country name 'USA' at line 31",
        "Found 'plane' at line 32",
        "New 'group': Cat = plane, count = 1, index [1], @line 36",
        "'end-of-group' at line 79",
        "Found 'end-of-plane' at line 80",
        "Found 'ship' at line 81",
        "New 'group': Cat = ship, count = 1, index [4], @line 85",
        "Found 'end-of-ship' at line 163",
        ">>>> Name of the country: USA",
        "New 'country': Count = 2, index [5], @line 165)",
        ">>>> Name of the country: UK",
        "'end-of-country' detected at line 206",
        "end of 'blue' found at line 207",
        ">>>> coa: red / pos = 9",
        "New 'country': Count = 1, index [0], @line 217)",
        ">>>> Name of the country: Russia",
        "end of 'red' found at line 300",
        ">>>> Current coalition is 'neutrals' (line 301)",
        "'country' detected at line 304",
        "'end-of-country' detected at line 306",  // a table without entries: n + 2
        "end of 'neutrals' found at line 307",
        "",
        "'end-of-coalition' detected at line 308",
    };
    int at = 0;
    for (const std::string& line : expected) {
        int found = f.LogIndex(line, at);
        EXPECT_GE(found, 0) << "missing in order: " << line;
        if (found >= 0) at = found + 1;
    }
}

// Totals need the group parsers to read every unit: 2 planes, 5 ships (more than four in
// one group), 1 vehicle, 1 helicopter and 1 static.
TEST(CoalitionWalk, UnitTotals) {
    WalkResult w(fixture::Mission(), false);
    EXPECT_EQ(w.f.s.totalUnits, 10);
    TMizCountry usa = w.run.blueCoalition.CountryAt(1);
    EXPECT_EQ(usa.GetPlaneUnitCount(), 2);
    EXPECT_EQ(usa.GetShipUnitCount(), 5);
    EXPECT_TRUE(w.f.Log().empty());  // without the trace the walk writes nothing
}

TEST(CoalitionWalk, SidesInAnyOrderAndMissingSides) {
    const std::string usa = Country(2, "USA", Category("plane", Group(0, 1, "A", 1, 1)));
    const std::string russia = Country(0, "Russia", Category("plane", Group(0, 1, "B", 1, 2)));
    const std::string swiss =
        Country(7, "Switzerland", Category("vehicle", Group(3, 1, "C", 1, 3)));
    WalkResult any(WithSides(Side("neutrals", swiss) + Side("blue", usa) + Side("red", russia)));
    EXPECT_EQ(any.Countries(any.run.blueCoalition), (std::vector<std::string>{"USA"}));
    EXPECT_EQ(any.Countries(any.run.redCoalition), (std::vector<std::string>{"Russia"}));
    EXPECT_EQ(any.Countries(any.run.neutralCoalition), (std::vector<std::string>{"Switzerland"}));
    EXPECT_EQ(any.f.s.coalitionMask, 7);

    WalkResult two(WithSides(Side("blue", usa) + Side("red", russia)));
    EXPECT_EQ(two.run.neutralCoalition.GetKey(), "");
    EXPECT_EQ(two.run.neutralCoalition.GetCountryCount(), 0);
    EXPECT_EQ(two.f.s.coalitionMask, 3);
    EXPECT_EQ(two.f.s.currentLine, "    }, -- end of [\"coalition\"]");
}

// Lines after the last side (all three met) are passed without running past the table.
TEST(CoalitionWalk, LinesAfterTheLastSide) {
    const std::string usa = Country(2, "USA", Category("plane", Group(0, 1, "A", 1, 1)));
    WalkResult w(WithSides(Side("blue", usa) + Side("red", "") + Side("neutrals", "") +
                           "        [\"extra\"] = 1,\n"));
    EXPECT_EQ(w.f.s.coalitionMask, 7);
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{"USA"}));
    EXPECT_EQ(w.f.s.currentLine, "    }, -- end of [\"coalition\"]");
}

TEST(CoalitionWalk, EmptyCountryTablesYieldNothing) {
    const std::string usa = Country(2, "USA", Category("plane", Group(0, 1, "A", 1, 1)));
    std::string oneLine = Side("red", "");
    oneLine = Mutate(
        oneLine,
        "            [\"country\"] = \n            {\n            }, -- end of [\"country\"]\n",
        "            [\"country\"] = {},\n");
    WalkResult w(WithSides(Side("blue", usa) + oneLine));
    const ScanFixture& f = w.f;
    int red = f.LogStarting(">>>> Current coalition is 'red'");
    int end = f.LogStarting("end of 'red' found at line ");
    ASSERT_GE(red, 0);
    EXPECT_EQ(end, red + 1);  // nothing between them
    EXPECT_EQ(w.run.redCoalition.GetKey(), "red");
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{"USA"}));
}

TEST(CoalitionWalk, CountryWithoutNameIsCountedNotKept) {
    std::string nameless = Mutate(Country(3, "Nobody", Category("plane", Group(0, 1, "A", 2, 1))),
                                  "                    [\"name\"] = \"Nobody\",\n", "");
    WalkResult w(WithSides(Side("blue", nameless)));
    EXPECT_TRUE(w.f.Logged(">>>> Name of the country: empty"));
    EXPECT_EQ(w.run.blueCoalition.GetCountryCount(), 0);
    EXPECT_EQ(w.f.s.totalUnits, 2);
}

TEST(CoalitionWalk, EntryCountRestartsPerTable) {
    const std::string a = Country(4, "A", "") + Country(9, "B", "") + Country(1, "C", "");
    WalkResult w(WithSides(Side("blue", a) + Side("red", Country(6, "D", ""))));
    for (const char* line :
         {"New 'country': Count = 1, index [4]", "New 'country': Count = 2, index [9]",
          "New 'country': Count = 3, index [1]", "New 'country': Count = 1, index [6]"})
        EXPECT_GE(w.f.LogStarting(line), 0) << line;
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{"A", "B", "C"}));
}

// A key line that lost its trailing blank gives a key the walk does not know: its
// countries are passed over, and the sides after it are still read.
TEST(CoalitionWalk, UnknownKeyPassesItsSideOnly) {
    const std::string usa = Country(2, "USA", Category("plane", Group(0, 1, "A", 1, 1)));
    const std::string russia = Country(0, "Russia", Category("plane", Group(0, 1, "B", 1, 2)));
    std::string blue = Mutate(Side("blue", usa), "[\"blue\"] = \n", "[\"blue\"] =\n");
    WalkResult w(WithSides(blue + Side("red", russia)));
    EXPECT_TRUE(w.f.Logged(">>>> coa: blu / pos = 9"));
    EXPECT_TRUE(w.f.Logged(">> Ooops: coalition confusion?"));
    EXPECT_TRUE(w.f.Logged("Ooops: coalition error? :("));
    EXPECT_EQ(w.run.blueCoalition.GetCountryCount(), 0);
    EXPECT_EQ(w.run.blueCoalition.GetKey(), "");
    EXPECT_EQ(w.Countries(w.run.redCoalition), (std::vector<std::string>{"Russia"}));
    EXPECT_EQ(w.f.s.currentLine, "    }, -- end of [\"coalition\"]");
}

// Blocks that are empty or missing end where their enclosing block ends; the walk never runs
// into the next side or past the coalition table.
TEST(CoalitionWalk, BlocksEndAtTheirEnclosingBlock) {
    const std::string russia = Country(0, "Russia", Category("plane", Group(0, 1, "B", 1, 2)));
    const std::string plane = Category("plane", Group(0, 1, "A", 1, 1));
    struct Case {
        const char* name;
        std::string blue;
        std::vector<std::string> blueCountries;
        int planeGroups;  // read in the whole walk, red's included
    };
    const std::string emptyGroupBlock = Category("plane", "");
    const Case cases[] = {
        {"group list on one line",
         Side("blue", Country(2, "USA",
                              "                    [\"plane\"] = \n                    {\n"
                              "                        [\"group\"] = {},\n"
                              "                    }, -- end of [\"plane\"]\n")),
         {"USA"},
         1},
        {"group list without entries",
         Side("blue", Country(2, "USA", emptyGroupBlock)),
         {"USA"},
         1},
        {"category on one line",
         Side("blue", Country(2, "USA", "                    [\"plane\"] = {},\n" + plane)),
         {"USA"},
         2},
        {"side without a country table",
         Mutate(Mutate(Side("blue", ""), "            [\"country\"] = \n            {\n", ""),
                "            }, -- end of [\"country\"]\n", ""),
         {},
         1},
        {"side with entries after its country table",
         Mutate(Side("blue", Country(2, "USA", plane)), "        }, -- end of [\"blue\"]",
                "            [\"nav_points\"] = \n            {\n            }, -- end of "
                "[\"nav_points\"]\n        }, -- end of [\"blue\"]"),
         {"USA"},
         2},
        // A text over several lines starts its later lines at the first column; they are no
        // lines of the table, so the side goes on.
        {"side with a text over several lines",
         Mutate(Side("blue", Country(2, "USA", plane)), "            [\"name\"] = \"blue\",\n",
                "            [\"comment\"] = \"first line\\\nsecond line\\\n\\\n\",\n"
                "            [\"name\"] = \"blue\",\n"),
         {"USA"},
         2},
    };
    for (const Case& c : cases) {
        WalkResult w(WithSides(c.blue + Side("red", russia)));
        EXPECT_EQ(w.Countries(w.run.blueCoalition), c.blueCountries) << c.name;
        EXPECT_EQ(w.Countries(w.run.redCoalition), (std::vector<std::string>{"Russia"})) << c.name;
        EXPECT_EQ(w.f.s.currentLine, "    }, -- end of [\"coalition\"]") << c.name;
        EXPECT_EQ(w.f.LogCount("New 'group': Cat = plane"), c.planeGroups) << c.name;
    }
}

// A group entry whose first waypoint holds a beacon action with the group's name as its
// callsign, so a reader that runs into the next group takes that group's beacon.
std::string GroupWithBeacon(int category, int n, const std::string& name, int units,
                            int firstUnitId) {
    const std::string r = Pad(44), t = Pad(48), e = Pad(52), a = Pad(56), p = Pad(60);
    const std::string task =
        r + "[\"task\"] = \n" + r + "{\n" + t + "[\"tasks\"] = \n" + t + "{\n" + e + "[1] = \n" +
        e + "{\n" + a + "[\"action\"] = \n" + a + "{\n" + p + "[\"id\"] = \"ActivateBeacon\",\n" +
        p + "[\"callsign\"] = \"" + name + "\",\n" + a + "}, -- end of [\"action\"]\n" + e +
        "}, -- end of [1]\n" + t + "}, -- end of [\"tasks\"]\n" + r + "}, -- end of [\"task\"]\n";
    const std::string y = r + "[\"y\"] = 1000,\n";
    return Mutate(Group(category, n, name, units, firstUnitId), y, y + task);
}

// 1-based number of the last line that is exactly line and stands before the first line that
// is exactly anchor; 0 for none.
int LineBefore(const std::string& text, const std::string& anchor, const std::string& line) {
    TStringList lines;
    lines.SetText(text);
    int found = 0;
    for (int i = 0; i < lines.Count() && lines[i] != anchor; ++i)
        if (lines[i] == line) found = i + 1;
    return found;
}

// A block whose end line is missing stops the scan through its error, from the coalition
// table down to a group's route and units: Lua refuses such a mission, and reading on would
// leave the block's units out or put them under another side, country or category without a
// word. The error names the line where the block without its end line began; no "Done!" and
// no CSV line follow.
TEST(CoalitionWalk, EndLineMissingStopsTheScan) {
    enum class End { Route, Units, Entry };
    // Blue's plane groups come last, so the group after plane [2] is red's plane [1].
    auto mission = [](int category, int n, End end) {
        const std::string categoryKeys[] = {"plane", "helicopter", "ship", "vehicle", "static"};
        // Two groups in each of blue's lists: the group after [1] is [2] of the same list.
        auto groups = [&](int c, int firstUnitId) {
            std::string list;
            for (int g = 1; g <= 2; ++g) {
                const std::string name = categoryKeys[c] + "-" + std::to_string(g);
                std::string group = GroupWithBeacon(c, g, name, 2, firstUnitId + 2 * g);
                if (c == category && g == n) {
                    const std::string endLine =
                        end == End::Route   ? Pad(32) + "}, -- end of [\"route\"]"
                        : end == End::Units ? Pad(32) + "}, -- end of [\"units\"]"
                                            : Pad(28) + "}, -- end of [" + std::to_string(g) + "]";
                    group = Mutate(group, "\n" + endLine + "\n", "\n");
                }
                list += group;
            }
            return Category(categoryKeys[c], list);
        };
        const std::string blue =
            Country(2, "USA",
                    groups(catHelicopter, 10) + groups(catShip, 20) + groups(catVehicle, 30) +
                        groups(catStatic, 40) + groups(catPlane, 50));
        const std::string uk =
            Country(5, "UK", Category("vehicle", GroupWithBeacon(catVehicle, 1, "Rapier", 1, 80)));
        const std::string red =
            Country(0, "Russia",
                    Category("plane", GroupWithBeacon(catPlane, 1, "Su-25T", 1, 90)) +
                        Category("ship", GroupWithBeacon(catShip, 1, "Kuznetsov", 1, 95)));
        return WithSides(Side("blue", blue + uk) + Side("red", red) + Side("neutrals", ""));
    };
    const std::string intactText = mission(-1, 0, End::Entry);
    {
        ScanFixture intact;
        intact.Load(intactText, fixture::Dictionary());
        ASSERT_NO_THROW(ScanMission(intact.s, intact.ab));
        EXPECT_TRUE(intact.Logged("Done!"));
        EXPECT_EQ(intact.s.totalUnits, 23);
    }
    // The scan of text stops with the error naming line (1-based) as where the block began.
    auto expectStop = [](const std::string& row, const std::string& text, int line,
                         const std::string& begin, const std::string& block,
                         const std::string& endLine) {
        ScanFixture f;  // with "Reduce log output" on
        f.Load(text, fixture::Dictionary());
        try {
            ScanMission(f.s, f.ab);
            ADD_FAILURE() << row << ": no error";
        } catch (const EScanError& e) {
            EXPECT_EQ(e.Message(), "Mission line " + std::to_string(line) + " \"" + Trim(begin) +
                                       "\" could not be read: the " + block +
                                       " that begins on this line has no end line \"" + endLine +
                                       "\"")
                << row;
        }
        EXPECT_FALSE(f.Logged("Done!")) << row;
        EXPECT_TRUE(f.Csv().empty()) << row;
        EXPECT_TRUE(f.s.logEnabled) << row;
    };
    struct Case {
        int category;
        int n;
        End end;
    };
    const Case cases[] = {
        {catPlane, 1, End::Route},      {catPlane, 1, End::Units},      {catPlane, 1, End::Entry},
        {catPlane, 2, End::Route},      {catPlane, 2, End::Units},      {catPlane, 2, End::Entry},
        {catHelicopter, 1, End::Route}, {catHelicopter, 1, End::Entry}, {catShip, 1, End::Route},
        {catShip, 1, End::Units},       {catShip, 1, End::Entry},       {catShip, 2, End::Route},
        {catVehicle, 1, End::Units},    {catVehicle, 1, End::Entry},    {catStatic, 1, End::Units},
        {catStatic, 1, End::Entry},
    };
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.n);
        const std::string row = CategoryName(c.category) + " [" + n + "] without its " +
                                (c.end == End::Route   ? "route end"
                                 : c.end == End::Units ? "units end"
                                                       : "entry end");
        // Where the block without its end line begins, and the end line it lacks.
        const std::string begin = c.end == End::Route   ? Pad(32) + "[\"route\"] = "
                                  : c.end == End::Units ? Pad(32) + "[\"units\"] = "
                                                        : Pad(28) + "[" + n + "] = ";
        const std::string block = c.end == End::Route   ? "route"
                                  : c.end == End::Units ? "units table"
                                                        : "group";
        const std::string endLine = c.end == End::Route   ? "}, -- end of [\"route\"]"
                                    : c.end == End::Units ? "}, -- end of [\"units\"]"
                                                          : "}, -- end of [" + n + "]";
        const std::string text = mission(c.category, c.n, c.end);
        const std::string groupName =
            Pad(32) + "[\"name\"] = \"" + CategoryName(c.category) + "-" + n + "\",";
        const int line = LineBefore(text, groupName, begin);
        ASSERT_GT(line, 0) << row;

        expectStop(row, text, line, begin, block, endLine);
    }

    // The blocks around the groups: deleting the end line of one makes the walk meet the next
    // block's first line or the end line of a block around it first.
    struct OuterCase {
        const char* row;
        std::string endLine;  // the whole line deleted, its first occurrence
        std::string begin;    // the block's first line, the last such line before it
        const char* block;
    };
    auto key = [](int pad, const std::string& k) { return Pad(pad) + "[\"" + k + "\"] = "; };
    auto end = [](int pad, const std::string& k) {
        return Pad(pad) + "}, -- end of [" + (k[0] >= '0' && k[0] <= '9' ? k : "\"" + k + "\"") +
               "]";
    };
    const OuterCase outer[] = {
        {"coalition table after its three sides", end(4, "coalition"), key(4, "coalition"),
         "coalition table"},
        {"side followed by the next side", end(8, "blue"), key(8, "blue"), "side"},
        {"side followed by the coalition table's end", end(8, "neutrals"), key(8, "neutrals"),
         "side"},
        {"country table", end(12, "country"), key(12, "country"), "country table"},
        {"country followed by the next country", end(16, "2"), Pad(16) + "[2] = ", "country"},
        {"country followed by the country table's end", end(16, "5"),
         Pad(16) + "[5] = ", "country"},
        {"category followed by the next category", end(20, "helicopter"), key(20, "helicopter"),
         "category"},
        {"category followed by its country's end", end(20, "plane"), key(20, "plane"), "category"},
        {"group list", end(24, "group"), key(24, "group"), "group list"},
    };
    for (const OuterCase& c : outer) {
        const std::string text = Mutate(intactText, "\n" + c.endLine + "\n", "\n");
        const int line = LineBefore(intactText, c.endLine, c.begin);
        ASSERT_GT(line, 0) << c.row;
        expectStop(c.row, text, line, c.begin, c.block, Trim(c.endLine));
    }
    // With two sides met the walk seeks a third, and meets the line after the table instead.
    const std::string twoSides = Mutate(intactText, Side("neutrals", ""), "");
    const std::string coalitionEnd = end(4, "coalition");
    expectStop("coalition table after two sides",
               Mutate(twoSides, "\n" + coalitionEnd + "\n", "\n"),
               LineBefore(twoSides, coalitionEnd, key(4, "coalition")), key(4, "coalition"),
               "coalition table", Trim(coalitionEnd));
}

// A coalition table written empty on its key's line has no end line: the scan ends "Done!"
// with no country.
TEST(CoalitionWalk, CoalitionTableOnOneLine) {
    std::string t = fixture::Mission();
    const size_t a = t.find("    [\"coalition\"] = \n");
    const size_t b = t.find("    }, -- end of [\"coalition\"]\n");
    t = t.substr(0, a) + "    [\"coalition\"] = {},\n" +
        t.substr(b + std::string_view("    }, -- end of [\"coalition\"]\n").size());
    ScanFixture f;
    f.Load(t, fixture::Dictionary());
    ASSERT_NO_THROW(ScanMission(f.s, f.ab));
    EXPECT_TRUE(f.Logged("Done!"));
    EXPECT_EQ(f.s.totalUnits, 0);
}

// Mission texts are UTF-8; their bytes reach the records, the log and the CSV unchanged.
TEST(CoalitionWalk, Utf8NamesPassUnchanged) {
    const std::string name =
        "\xC3\x96sterreich \xC2\xB0"
        "4";
    WalkResult w(
        WithSides(Side("blue", Country(2, name, Category("plane", Group(0, 1, "A", 1, 1))))));
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{name}));
    EXPECT_TRUE(w.f.Logged(">>>> Name of the country: " + name));

    ScanFixture f;
    f.Load(WithSides(Side("blue", Country(2, name, Category("plane", Group(0, 1, "A", 1, 1))))));
    ScanMission(f.s, f.ab);
    bool inCsv = false;
    for (const std::string& line : f.Csv())
        inCsv |= line.find(";" + name + ";") != std::string::npos;
    EXPECT_TRUE(inCsv);
}

TEST(CoalitionWalk, FirstKeyColumnStaysForTheProgramRun) {
    ScanFixture f;
    f.s.verboseTrace = true;
    f.Load(fixture::Mission(), fixture::Dictionary());
    ScanMission(f.s, f.ab);
    EXPECT_TRUE(f.Logged(">>>> coa: red / pos = 9"));
    // A later scan whose key lines stand elsewhere still logs the first column.
    std::string shifted = fixture::Mission();
    for (const char* key : {"[\"blue\"] = \n", "[\"red\"] = \n", "[\"neutrals\"] = \n"})
        shifted = Mutate(shifted, std::string("        ") + key, std::string("  ") + key);
    f.lstAnalysis.Clear();
    f.Load(shifted, fixture::Dictionary());
    ScanMission(f.s, f.ab);
    EXPECT_TRUE(f.Logged(">>>> coa: blue / pos = 9"));
}

TEST(CountryWalker, GroupNumbersAndBadHeaders) {
    // Entry numbers with gaps: Index is the written number, the logged count runs on.
    const std::string groups = Group(0, 3, "A", 1, 1) + Group(0, 7, "B", 1, 2);
    WalkResult w(WithSides(Side("blue", Country(2, "USA", Category("plane", groups)))));
    TMizCountry usa = w.run.blueCoalition.CountryAt(1);
    EXPECT_EQ(usa.GroupAt(1, catPlane).GetIndex(), 3);
    EXPECT_EQ(usa.GroupAt(2, catPlane).GetIndex(), 7);
    EXPECT_GE(w.f.LogStarting("New 'group': Cat = plane, count = 2, index [7]"), 0);

    // A group header without a number ends the walk with the conversion error.
    ScanFixture f;
    f.s.verboseTrace = true;
    f.Load(Mutate(fixture::Mission(), "                            [4] = \n",
                  "                            [x] = \n"));
    for (int i = 0; i < f.s.missionLines.Count(); ++i)
        if (f.s.missionLines[i] == "                        [\"group\"] = " &&
            f.s.missionLines[i + 2] == "                            [x] = ")
            f.At(i);
    TMizCountry c("USA");
    EXPECT_THROW(ParseGroupList(f.s, f.ab, catShip, c), EConvertError);
    EXPECT_TRUE(f.Logged("New 'group': Cat = ship, count = 1, index [x], @line " +
                         std::to_string(f.s.lineIndex + 1)));
}

TEST(CountryWalker, TwoBlocksOfOneCategoryShareTheList) {
    const std::string blocks =
        Category("plane", Group(0, 1, "A", 1, 1)) + Category("plane", Group(0, 1, "B", 2, 5));
    WalkResult w(WithSides(Side("blue", Country(2, "USA", blocks))));
    TMizCountry usa = w.run.blueCoalition.CountryAt(1);
    EXPECT_EQ(usa.GetCategoryGroupCount(catPlane), 2);
    EXPECT_EQ(usa.GroupAt(2, catPlane).GetName(), "B");
    EXPECT_EQ(w.f.LogCount("Found 'plane' at line "), 2);
    EXPECT_TRUE(w.f.Logged("Number of airplanes = 1"));
    EXPECT_TRUE(w.f.Logged("Number of airplanes = 3"));  // the count runs on
}

TEST(CountryWalker, UnknownCategoryLogsAnErrorPerEntry) {
    ScanFixture f;
    f.Load(Category("plane", Group(0, 1, "A", 1, 1) + Group(0, 2, "B", 1, 2)));
    f.s.verboseTrace = true;
    f.At(2);  // the group key line
    f.s.logEnabled = false;
    TMizCountry c = ParseGroupList(f.s, f.ab, 7, TMizCountry("X"));
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"*** ERROR ***", "*** ERROR ***"}));
    EXPECT_EQ(c.GetGroupCount(), 0);
    EXPECT_EQ(f.s.currentLine, "                        }, -- end of [\"group\"]");
}

// Empty tables written on their key's line with blanks or tabs inside or before the
// braces: the blocks after them keep their own categories.
TEST(CountryWalker, EmptyTablesOnOneLineWithBlanksOrTabs) {
    const std::string emptyForms[] = {"{},", "{ },", "\t{},", " { \t },"};
    for (const std::string& empty : emptyForms) {
        const std::string c20 = fixture::Pad(20), c24 = fixture::Pad(24);
        const std::string emptyList = c20 + "[\"static\"] = \n" + c20 + "{\n" + c24 +
                                      "[\"group\"] = " + empty + "\n" + c20 +
                                      "}, -- end of [\"static\"]\n";
        const std::string entry = Country(2, "USA",
                                          c20 + "[\"helicopter\"] = " + empty + "\n" + emptyList +
                                              Category("plane", Group(0, 1, "A", 1, 1)) +
                                              Category("ship", Group(2, 2, "S", 1, 2)));
        ScanFixture f;
        f.Load(entry);
        f.At(1);
        TMizCountry c = ParseCountry(f.s, f.ab, 2, nullptr, 16);
        EXPECT_EQ(c.GetCategoryGroupCount(catHelicopter), 0) << empty;
        EXPECT_EQ(c.GetCategoryGroupCount(catStatic), 0) << empty;
        EXPECT_EQ(c.GetCategoryGroupCount(catPlane), 1) << empty;
        EXPECT_EQ(c.GetCategoryGroupCount(catShip), 1) << empty;
        EXPECT_EQ(f.s.currentLine, "                }, -- end of [2]") << empty;
    }
    std::string side = Mutate(
        Side("red", ""),
        "            [\"country\"] = \n            {\n            }, -- end of [\"country\"]\n",
        "            [\"country\"] = { },\n");
    WalkResult w(WithSides(
        side + Side("blue", Country(2, "USA", Category("plane", Group(0, 1, "A", 1, 1))))));
    EXPECT_EQ(w.run.redCoalition.GetCountryCount(), 0);
    EXPECT_EQ(w.Countries(w.run.blueCoalition), (std::vector<std::string>{"USA"}));
}

TEST(CountryWalker, NameAndKeysCountOnlyAtTheKeyColumn) {
    std::string entry = Country(2, "USA",
                                Category("plane", Group(0, 1, "A", 1, 1)) +
                                    "                    [\"name\"] = \"Second\",\n" +
                                    "                      [\"name\"] = \"Deeper\",\n");
    ScanFixture f;
    f.s.verboseTrace = true;
    f.Load(entry);
    f.At(1);
    TMizCountry c = ParseCountry(f.s, f.ab, 2, nullptr, 16);
    EXPECT_EQ(c.GetName(), "Second");
    EXPECT_EQ(f.LogCount("Found country name '"), 2);
    EXPECT_EQ(f.s.currentLine, "                }, -- end of [2]");
    EXPECT_EQ(f.s.totalUnits, c.GetUnitCount());
}

}  // namespace
