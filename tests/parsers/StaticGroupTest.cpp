// A whole static group with a FARP and a plain static object.
#include "GroupParsers.h"
#include "ParserFixture.h"

namespace {

// A group text with quirks the parser must pass over: a route point whose name is not the group's,
// a capitalised True for hidden, two unitId lines around the FARP's type line (55 before, 056
// after), and a second static object whose keys are all left unread.
const char* kFarpGroup = R"(    [1] = 
    {
        ["heading"] = 0,
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["name"] = "not the group's",
                }, -- end of [1]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["units"] = 
        {
            [1] = 
            {
                ["category"] = "Heliports",
                ["unitId"] = 55,
                ["type"] = "FARP",
                ["heliport_frequency"] = "127.5",
                ["x"] = -317435.714,
                ["name"] = "DictKey_UnitName_9",
                ["unitId"] = 056,
                ["y"] = 1234,
                ["heliport_modulation"] = 0,
            }, -- end of [1]
            [2] = 
            {
                ["type"] = "Cafe",
                ["unitId"] = 57,
                ["name"] = "Cafe",
                ["x"] = 10,
                ["y"] = 20,
            }, -- end of [2]
        }, -- end of ["units"]
        ["name"] = "Forward base",
        ["hidden"] = True,
        ["dead"] = false,
    }, -- end of [1]
)";

class StaticGroupTest : public ParserTest {};

TEST_F(StaticGroupTest, ReadsFarpAndRegistersIt) {
    // The FARP's name is a dictionary key, and this dictionary maps it to London, so the unit's
    // name comes out as "~ London".
    Load(kFarpGroup);
    LoadDictionary("[\"DictKey_UnitName_9\"] = \"London\",\n");

    // The 1 is the group's number and 5 the column of the brace of its end line, four blanks in.
    // The parse leaves lineIndex on that end line. lineIndex counts from zero, hence the + 1
    // below.
    TMizGroup g = ParseStaticGroup(s, ab, 1, "}, -- end of [1]", catStatic, 5);

    EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]"));
    EXPECT_EQ(g.GetName(), "Forward base");
    EXPECT_FALSE(g.IsHidden());  // only exactly "true" counts
    EXPECT_FALSE(g.IsLateActivation());
    // The heliport frequency lands on the group, not on the unit, whose own frequency stays 0. The
    // route point adds no point to the group.
    EXPECT_FLOAT_EQ(g.GetFrequency(), 127.5f);
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_EQ(g.GetBeaconName(), "");

    ASSERT_EQ(g.GetUnitCount(), 2);
    const TMizUnit& farp = g.UnitRef(1);
    EXPECT_EQ(farp.GetCategory(), catStatic);
    EXPECT_TRUE(farp.IsFarp());
    EXPECT_EQ(farp.GetType(), "FARP");
    EXPECT_EQ(farp.GetUnitId(), 56);  // the line before the type line does not count
    EXPECT_EQ(farp.GetName(), "~ London");
    // The position is kept exactly, while the log below rounds it to -317436.
    EXPECT_DOUBLE_EQ(farp.GetSitePos().x, -317435.714);
    EXPECT_DOUBLE_EQ(farp.GetSitePos().y, 1234);
    EXPECT_EQ(farp.GetFrequency(), 0.0f);

    const TMizUnit& cafe = g.UnitRef(2);
    EXPECT_EQ(cafe.GetCategory(), catStatic);
    EXPECT_FALSE(cafe.IsFarp());
    EXPECT_EQ(cafe.GetType(), "unknown");
    EXPECT_EQ(cafe.GetName(), "undefined");
    EXPECT_EQ(cafe.GetUnitId(), 0);
    EXPECT_EQ(cafe.GetSitePos(), (Coord{0, 0}));

    // The FARP, and only the FARP, became a custom location.
    ASSERT_EQ(ab.AirbaseCoordinates.size(), 1u);
    // Custom locations are keyed by "* " and the FARP's name, padded with blanks to 35 characters:
    // "* ~ London" has 10, so 25 blanks follow.
    std::string key = "* ~ London";
    key.resize(35, ' ');
    ASSERT_TRUE(ab.AirbaseCoordinates.contains(key));
    EXPECT_DOUBLE_EQ(ab.AirbaseCoordinates.at(key).x, -317435.714);

    // The log follows the text's line order. The FARP's position summary comes after its
    // end-of-unit line, and object [2] leaves only its found and end lines.
    const std::vector<std::string> expected = {
        "'units' detected at line " + At("[\"units\"] = "),
        "static unit [1] found at line " + At("            [1] = "),
        ">>>> Found 'FARP' at line " + At("[\"type\"] = \"FARP\""),
        "the farp's frequency is    = '127.50'",
        "the farp's 'pos-x' is      = '-317436'",
        "strDictKey = 'DictKey_UnitName_9'",
        "strReturn = '~ London'",
        "the farps's name           = '~ London'",
        "the farp's ID              = '056' (56)",
        "the farp's 'pos-y' is      = '1234'",
        "'end-of-unit [1]' detected at line " + At("            }, -- end of [1]"),
        "the farp's 'position' is (x, y) = -317436, 1234",
        "static unit [2] found at line " + At("            [2] = "),
        "'end-of-unit [2]' detected at line " + At("            }, -- end of [2]"),
        "'end-of-units' detected at line " + At("}, -- end of [\"units\"]"),
        ">>>> 'name' of the static group: 'Forward base' (at line " +
            At("[\"name\"] = \"Forward base\"") + ")",
    };
    EXPECT_EQ(Log(), expected);
}

}  // namespace
