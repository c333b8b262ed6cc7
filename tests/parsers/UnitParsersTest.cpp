// The unit parsers and the units walker on single entries and small tables.
#include "ParserFixture.h"
#include "UnitParsers.h"

namespace {

// kEntry1 pairs this end marker with column 13.
const char* kEnd1 = "}, -- end of [1]";
// Entry [1] at column 13 in a units table at column 9.
const UnitEntryEnd kEntry1{kEnd1, 13, "}, -- end of [\"units\"]", 9};

class UnitParsersTest : public ParserTest {
  protected:
    // An entry [1] at column 13 around the given key lines (indented by 16 blanks).
    void LoadEntry(const std::string& keys) {
        Load("            [1] = \n            {\n" + keys + "            }, -- end of [1]\n");
    }
    // Each line gets 16 blanks, so its key starts at column 17, four columns right of the entry's
    // brace.
    static std::string Keys(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* l : lines)
            text += std::string(16, ' ') + l + "\n";
        return text;
    }
};

TEST_F(UnitParsersTest, AircraftStartPositionOnlyForGroundAndAirStarts) {
    const std::string keys =
        Keys({"[\"type\"] = \"Su-25T\",", "[\"x\"] = -98.6,", "[\"y\"] = 12.5,"});
    // Only route point kinds 1, 5 and 6 make the parser read x and y. Kind 0 stands for a group
    // with no route point at all.
    const std::pair<int, bool> kinds[] = {{0, false}, {1, true}, {2, false}, {3, false},
                                          {4, false}, {5, true}, {6, true},  {7, false}};
    for (const auto& [kind, reads] : kinds) {
        LoadEntry(keys);
        TMizGroup group;
        if (kind != 0) group.AddPoint(TMizRoutePoint(0, "p", kind));
        // The 1 is the unit's number, which the end-of-unit log line shows.
        TMizUnit u = ParseAircraftUnit(s, 1, kEntry1, group);
        EXPECT_EQ(u.GetStartPos(), reads ? (Coord{-98.6, 12.5}) : (Coord{0, 0})) << kind;
        EXPECT_EQ(s.lineIndex + 1, 6);
    }
}

TEST_F(UnitParsersTest, AircraftKeysCountOnlyAtTheKeyColumn) {
    LoadEntry(Keys({"[\"unitId\"] = abc,", "[\"payload\"] = ", "{", "    [\"name\"] = \"deep\",",
                    "    [1] = ", "    {", "    }, -- end of [1]", "}, -- end of [\"payload\"]",
                    "[\"callsign\"] = 100,", "{", "[\"skill\"] = \"High\""}));
    TMizGroup group;
    TMizUnit u = ParseAircraftUnit(s, 3, kEntry1, group);
    EXPECT_EQ(u.GetUnitId(), 0);
    EXPECT_EQ(u.GetName(), "undefined");
    // A plain callsign whose next line holds "{" is taken for a table without a name.
    EXPECT_EQ(u.GetCallsign(), "undefined");
    EXPECT_EQ(u.GetSkill(), "Hig");  // the line lacks its comma
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "the unit's ID              = 'abc' :(",
                         "the unit's skill is        = 'Hig'",
                         "'end-of-unit [3]' detected at line 14",
                     }));
}

// The group's first route point has kind 1, so x is read. "1,5" is no number, and the conversion
// error leaves the parser uncaught.
TEST_F(UnitParsersTest, AircraftBadPositionEndsTheParse) {
    LoadEntry(Keys({"[\"x\"] = 1,5,"}));
    TMizGroup group;
    group.AddPoint(TMizRoutePoint(0, "AIR", 1));
    EXPECT_THROW(ParseAircraftUnit(s, 1, kEntry1, group), EConvertError);
}

TEST_F(UnitParsersTest, ShipKeysAnywhereFirstInTableOrder) {
    LoadEntry(
        Keys({"[\"unitId\"] = 7, [\"name\"] = \"both\",", "[\"type\"] = \"\",",
              "[\"livery_id\"] = \"grey\",", "[\"frequency\"] = 251000000,", "[\"heading\"] = 0,",
              "    [\"name\"] = \"DictKey_ship\",", "    }, -- end of [1]"}));
    TMizUnit u = ParseShipUnit(s, 1, kEntry1);
    EXPECT_EQ(u.GetUnitId(), 0);  // "7, [..." is no integer
    EXPECT_EQ(u.GetName(), "dunnow");
    EXPECT_EQ(u.GetType(), "");
    EXPECT_EQ(u.GetLivery(), "grey");
    EXPECT_FLOAT_EQ(u.GetFrequency(), 251.0f);
    EXPECT_EQ(u.GetHeading(), 0.0f);
    EXPECT_EQ(s.lineIndex + 1, 10);
}

// A unit ID that is no integer is logged with its own label and ":(", keeps the default ID,
// and the entry is read on.
TEST_F(UnitParsersTest, RejectedUnitIdIsLoggedAndTheEntryReadOn) {
    struct Case {
        const char* what;
        const char* type;
        std::string rejected;
        std::string name;
    };
    // The two parsers label a rejected ID differently, "ship's" against "farps's", each padded to
    // the same column.
    const Case cases[] = {
        {"ship", "CVN_71", "the ship's ID              = 'abc' :(",
         "the ship's name            = 'Kept'"},
        {"FARP", "FARP", "the farps's ID             = 'abc' :(",
         "the farps's name           = 'Kept'"},
    };
    for (const Case& c : cases) {
        LoadEntry(Keys({("[\"type\"] = \"" + std::string(c.type) + "\",").c_str(),
                        "[\"unitId\"] = abc,", "[\"name\"] = \"Kept\","}));
        // Cleared so the four lines counted below belong to this case only; the rejection and the
        // name are its second and third.
        log.Items().Clear();
        TMizGroup group;
        TMizUnit u = std::string(c.what) == "ship" ? ParseShipUnit(s, 1, kEntry1)
                                                   : ParseStaticUnit(s, ab, 1, kEntry1, group);
        EXPECT_EQ(u.GetUnitId(), 0) << c.what;
        EXPECT_EQ(u.GetName(), "Kept") << c.what;
        const std::vector<std::string> lines = Log();
        ASSERT_EQ(lines.size(), 4u) << c.what;
        EXPECT_EQ(lines[1], c.rejected) << c.what;
        EXPECT_EQ(lines[2], c.name) << c.what;
    }
}

TEST_F(UnitParsersTest, StaticFarpKindsAndValuesAfterTheTypeLine) {
    const std::pair<const char*, const char*> types[] = {
        {"FARP", "FARP"},
        {"SINGLE_HELIPAD", "Single FARP"},
        {"Invisible FARP", "Invisible FARP"},
        {"FARP_SINGLE_01", "Single PAD"},
    };
    for (const auto& [type, kind] : types) {
        // unitId and x come before the type line and are not read, so ID 0 and site (0, 0) follow.
        // The frequency "1" is not above 1 and leaves the group's 30.
        LoadEntry(Keys({"[\"unitId\"] = 1,", "[\"x\"] = 50,",
                        ("[\"type\"] = \"" + std::string(type) + "\",").c_str(),
                        "[\"heliport_frequency\"] = \"1\",", "[\"name\"] = \"Pad\","}));
        TMizGroup group;
        group.SetFrequency(30);
        TMizUnit u = ParseStaticUnit(s, ab, 1, kEntry1, group);
        EXPECT_TRUE(u.IsFarp());
        EXPECT_EQ(u.GetType(), kind);
        EXPECT_EQ(u.GetUnitId(), 0);
        EXPECT_EQ(u.GetName(), "Pad");
        EXPECT_EQ(u.GetSitePos(), (Coord{0, 0}));
        EXPECT_FLOAT_EQ(group.GetFrequency(), 30.0f);  // 1 is not above 1
    }
    // Parsing units alone registered none of the four as a custom location.
    EXPECT_TRUE(ab.AirbaseCoordinates.empty());
}

// The heliport frequency as the editor writes it (text) and as older editors and other
// tools write it (a bare number): the same value, logged and stored the same way.
TEST_F(UnitParsersTest, HeliportFrequencyAsTextOrAsNumber) {
    struct Case {
        const char* line;
        float frequency;
        const char* logged;
    };
    // Quoted or bare, 127.5 gives the same stored and logged value. The log shows two decimals,
    // and 0.5 is logged though the group keeps its 30.
    const Case cases[] = {
        {"[\"heliport_frequency\"] = \"127.5\",", 127.5f, "127.50"},
        {"[\"heliport_frequency\"] = 127.5,", 127.5f, "127.50"},
        {"[\"heliport_frequency\"] = 130,", 130.0f, "130.00"},
        {"[\"heliport_frequency\"] = 0.5,", 30.0f, "0.50"},  // 1 or less leaves the group alone
    };
    for (const Case& c : cases) {
        LoadEntry(Keys({"[\"type\"] = \"FARP\",", c.line}));
        log.Items().Clear();
        TMizGroup group;
        group.SetFrequency(30);
        ParseStaticUnit(s, ab, 1, kEntry1, group);
        EXPECT_FLOAT_EQ(group.GetFrequency(), c.frequency) << c.line;
        ASSERT_EQ(Log().size(), 3u) << c.line;
        EXPECT_EQ(Log()[1], "the farp's frequency is    = '" + std::string(c.logged) + "'")
            << c.line;
    }
}

// The walker keeps every unit, copies a heliport frequency above 1 after each later unit,
// and stamps the group's category on all of them.
TEST_F(UnitParsersTest, WalkerKeepsEveryUnitAndCarriesTheFrequency) {
    // Six entries, each with a name. Only 2 and 4 are FARPs, at 127.5 and 129.0.
    std::string text = "        [\"units\"] = \n        {\n";
    for (int i = 1; i <= 6; ++i) {
        std::string n = std::to_string(i);
        text += "            [" + n + "] = \n            {\n";
        if (i == 2) text += "                [\"type\"] = \"FARP\",\n";
        if (i == 2) text += "                [\"heliport_frequency\"] = \"127.5\",\n";
        if (i == 4) text += "                [\"type\"] = \"FARP\",\n";
        if (i == 4) text += "                [\"heliport_frequency\"] = \"129.0\",\n";
        text += "                [\"name\"] = \"Object " + n + "\",\n";
        text += "            }, -- end of [" + n + "]\n";
    }
    text += "        }, -- end of [\"units\"]\n";
    Load(text);
    TMizGroup working;
    // 9 is the column of the units table's end line, eight blanks in. working is the caller's
    // group, which gets the frequency as well.
    TMizGroup g = ParseUnitsBlock(s, ab, "}, -- end of [\"units\"]", 9, working, catStatic);
    EXPECT_EQ(s.lineIndex + 1, LineOf("}, -- end of [\"units\"]"));
    ASSERT_EQ(g.GetUnitCount(), 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(g.UnitRef(i).GetCategory(), catStatic);
    EXPECT_EQ(g.UnitRef(2).GetName(), "Object 2");
    // A static object that is no FARP keeps the default name, though its entry has one.
    EXPECT_EQ(g.UnitRef(3).GetName(), "undefined");
    // The later FARP's 129.0 replaces the earlier 127.5.
    EXPECT_FLOAT_EQ(g.GetFrequency(), 129.0f);
    EXPECT_FLOAT_EQ(working.GetFrequency(), 129.0f);
}

// Three lines and no end marker: the parser reads past the list's end, and the list error is
// passed on.
TEST_F(UnitParsersTest, UnitWithoutEndMarkerRunsOutOfText) {
    Load("            [1] = \n            {\n                [\"type\"] = \"TACAN_beacon\",\n");
    EXPECT_THROW(ParseVehicleUnit(s, 1, kEntry1), EStringListError);
}

}  // namespace
