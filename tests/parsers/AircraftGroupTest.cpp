// A whole plane group: take-off, airborne and landing points, a beacon, two units.
#include "GroupParsers.h"
#include "ParserFixture.h"

namespace {

// Group [1] carries each kind of key the aircraft reader takes: a take-off from parking at
// airdrome 12 whose wrapped ActivateBeacon action holds the beacon, a turning point, a landing at
// airdrome 13, and two units. The first unit has a dictionary name, a zero-padded unitId and both
// parking keys; the second has only four keys and a numeric callsign. Group [2] follows, so a
// reader that ran past its own group would pick up "Next group".
const char* kHornets = R"(    [1] = 
    {
        ["modulation"] = 0,
        ["frequency"] = 251,
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["alt"] = 13,
                    ["action"] = "From Parking Area",
                    ["alt_type"] = "BARO",
                    ["task"] = 
                    {
                        ["id"] = "ComboTask",
                        ["params"] = 
                        {
                            ["tasks"] = 
                            {
                                [1] = 
                                {
                                    ["id"] = "WrappedAction",
                                    ["params"] = 
                                    {
                                        ["action"] = 
                                        {
                                            ["id"] = "ActivateBeacon",
                                            ["params"] = 
                                            {
                                                ["type"] = 4,
                                                ["modeChannel"] = "Y",
                                                ["channel"] = 37,
                                                ["callsign"] = "TKR",
                                                ["name"] = "Texaco",
                                            }, -- end of ["params"]
                                        }, -- end of ["action"]
                                    }, -- end of ["params"]
                                }, -- end of [1]
                            }, -- end of ["tasks"]
                        }, -- end of ["params"]
                    }, -- end of ["task"]
                    ["type"] = "TakeOffParking",
                    ["airdromeId"] = 12,
                    ["name"] = "DictKey_WptName_1",
                }, -- end of [1]
                [2] = 
                {
                    ["type"] = "Turning Point",
                    ["ETA"] = 0,
                    ["action"] = "Turning Point",
                    ["name"] = "",
                }, -- end of [2]
                [3] = 
                {
                    ["action"] = "Landing",
                    ["alt"] = 20,
                    ["airdromeId"] = 13,
                    ["type"] = "Land",
                }, -- end of [3]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["groupId"] = 1,
        ["hidden"] = true,
        ["units"] = 
        {
            [1] = 
            {
                ["alt"] = 13,
                ["livery_id"] = "vfa-37",
                ["skill"] = "Client",
                ["parking"] = "21",
                ["AddPropAircraft"] = 
                {
                    ["HelmetMountedDevice"] = 2,
                }, -- end of ["AddPropAircraft"]
                ["type"] = "FA-18C_hornet",
                ["unitId"] = 007,
                ["parking_id"] = "05",
                ["x"] = -317435.714,
                ["name"] = "DictKey_UnitName_2",
                ["payload"] = 
                {
                    ["pylons"] = 
                    {
                        [1] = 
                        {
                            ["CLSID"] = "{AIM-9}",
                        }, -- end of [1]
                    }, -- end of ["pylons"]
                }, -- end of ["payload"]
                ["y"] = 635000.4,
                ["callsign"] = 
                {
                    [1] = 1,
                    [2] = 1,
                    ["name"] = "Enfield11",
                }, -- end of ["callsign"]
            }, -- end of [1]
            [2] = 
            {
                ["type"] = "F-14B",
                ["unitId"] = 8,
                ["name"] = "Hornet 2",
                ["callsign"] = 100,
            }, -- end of [2]
        }, -- end of ["units"]
        ["name"] = "Hornets",
        ["lateActivation"] = false,
    }, -- end of [1]
    [2] = 
    {
        ["name"] = "Next group",
    }, -- end of [2]
)";

class AircraftGroupTest : public ParserTest {};

TEST_F(AircraftGroupTest, ReadsRouteBeaconUnitsAndTrace) {
    Load(kHornets);
    // Resolves the first unit's name key to "Lead"; the parsed name comes back as "~ Lead", with
    // the prefix the parser puts on dictionary names.
    LoadDictionary("    [\"DictKey_UnitName_2\"] = \"Lead\",\n");
    // Airdromes 12 and 13 get names here, and the take-off and landing points show these names.
    LoadAirfields({{12, "Batumi"}, {13, "Kobuleti"}});

    TMizGroup g = ParseAircraftGroup(s, ab, 1, "}, -- end of [1]", catPlane, 5);

    // The cursor is 0-based, hence the +1. The parse must stop on the group's own end line, told
    // apart by its four-space indent, and not on a deeper "end of [1]" line or inside group [2].
    EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]"));
    EXPECT_EQ(g.GetName(), "Hornets");
    EXPECT_TRUE(g.IsHidden());
    EXPECT_FALSE(g.IsLateActivation());
    // The integer frequency 251 comes back as a float.
    EXPECT_FLOAT_EQ(g.GetFrequency(), 251.0f);
    EXPECT_EQ(g.GetIndex(), 0);
    // All four beacon values come from the ActivateBeacon params of the first waypoint, and
    // modeChannel is reported as the beacon mode.
    EXPECT_EQ(g.GetBeaconName(), "Texaco");
    EXPECT_EQ(g.GetBeaconSign(), "TKR");
    EXPECT_EQ(g.GetBeaconChannel(), 37);
    EXPECT_EQ(g.GetBeaconMode(), "Y");
    // The route has no ICLS action and no linkUnit key, so these values stay empty or zero.
    EXPECT_EQ(g.GetIclsName(), "");
    EXPECT_EQ(g.GetIclsChannel(), 0);
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 0);
    EXPECT_EQ(g.GetLandingLinkUnit(), 0);

    // All airborne points first, then take-offs, then landings.
    ASSERT_EQ(g.GetPointCount(), 3);
    // The turning point is second in the route, yet it becomes point 1, with id 0 and the name
    // "AIR"; the take-off and landing follow with the airfield names loaded above.
    EXPECT_EQ(g.PointRef(1).GetId(), 0);
    EXPECT_EQ(g.PointRef(1).GetName(), "AIR");
    EXPECT_EQ(g.PointRef(1).GetKind(), afbAirborne);
    EXPECT_EQ(g.PointRef(2).GetId(), 12);
    EXPECT_EQ(g.PointRef(2).GetName(), "Batumi");
    EXPECT_EQ(g.PointRef(2).GetKind(), afbParkingArea);
    EXPECT_EQ(g.PointRef(3).GetId(), 13);
    EXPECT_EQ(g.PointRef(3).GetName(), "Kobuleti");
    EXPECT_EQ(g.PointRef(3).GetKind(), afbLanding);

    ASSERT_EQ(g.GetUnitCount(), 2);
    const TMizUnit& u1 = g.UnitRef(1);
    EXPECT_EQ(u1.GetCategory(), catPlane);
    // The unitId text "007" is parsed to 7; the trace below shows the raw text beside the number.
    EXPECT_EQ(u1.GetUnitId(), 7);
    EXPECT_EQ(u1.GetName(), "~ Lead");
    EXPECT_EQ(u1.GetCallsign(), "Enfield11");
    // Only "parking_id" is taken: the unit also has ["parking"] = "21", which shows up neither
    // here nor in the trace.
    EXPECT_EQ(u1.GetParking(), "05");
    EXPECT_EQ(u1.GetSkill(), "Client");
    EXPECT_EQ(u1.GetLivery(), "vfa-37");
    EXPECT_EQ(u1.GetType(), "FA-18C_hornet");
    // Only the first unit carries AddPropAircraft with HelmetMountedDevice; the second unit has
    // neither and reports no NVG.
    EXPECT_TRUE(u1.HasNvg());
    // Positions keep full precision, while the trace prints them rounded to whole numbers.
    EXPECT_DOUBLE_EQ(u1.GetStartPos().x, -317435.714);
    EXPECT_DOUBLE_EQ(u1.GetStartPos().y, 635000.4);
    // The plane data has no site position, FARP or TACAN marker, heading or unit frequency, so
    // these stay at zero or false.
    EXPECT_EQ(u1.GetSitePos(), (Coord{0, 0}));
    EXPECT_FALSE(u1.IsFarp());
    EXPECT_FALSE(u1.IsTacan());
    EXPECT_EQ(u1.GetHeading(), 0.0f);
    EXPECT_EQ(u1.GetFrequency(), 0.0f);

    const TMizUnit& u2 = g.UnitRef(2);
    EXPECT_EQ(u2.GetCategory(), catPlane);
    EXPECT_EQ(u2.GetUnitId(), 8);
    EXPECT_EQ(u2.GetName(), "Hornet 2");
    // The numeric callsign 100 is turned into the quoted text "' 100'", with its leading blank.
    EXPECT_EQ(u2.GetCallsign(), "' 100'");
    EXPECT_EQ(u2.GetParking(), "");
    // Missing skill and livery keys fall back to "unknown" and "none", while a missing parking
    // gives an empty string.
    EXPECT_EQ(u2.GetSkill(), "unknown");
    EXPECT_EQ(u2.GetLivery(), "none");
    EXPECT_EQ(u2.GetType(), "F-14B");
    EXPECT_FALSE(u2.HasNvg());
    // Without x and y keys the start position stays at the origin.
    EXPECT_EQ(u2.GetStartPos(), (Coord{0, 0}));

    // The trace lists the beacon's mode and sign, but not its name or channel. Point statuses
    // follow, each airdrome id with its line. Each unit then gets one line per key read, in the
    // order the keys appear, with the dictionary lookup logged between pos-x and the name. The
    // group name comes last. At() supplies the line of the quoted text.
    const std::vector<std::string> expected = {
        "_BeaconMode = Y",
        "_BeaconSign = TKR",
        "Afb Status = Airborne",
        "Afb Status = Parking",
        ">>>> AirdromeID = 12 (line " + At("[\"airdromeId\"] = 12") + ")",
        "Afb Status = Landing",
        ">>>> AirdromeID = 13 (line " + At("[\"airdromeId\"] = 13") + ")",
        "unit [1] found at line " + At("            [1] = "),
        "the unit's skin is         = 'vfa-37'",
        "the unit's skill is        = 'Client'",
        "the unit's type is         = 'FA-18C_hornet'",
        "the unit's ID              = '007' (7)",
        "the unit's parking slot is = '05'",
        "the unit's 'pos-x' is      = '-317436'",
        "strDictKey = 'DictKey_UnitName_2'",
        "strReturn = '~ Lead'",
        "the unit's name            = '~ Lead'",
        "the unit's 'pos-y' is      = '635000'",
        "the unit's callsign is     = 'Enfield11'",
        "'end-of-unit [1]' detected at line " + At("            }, -- end of [1]"),
        "unit [2] found at line " + At("            [2] = "),
        "the unit's type is         = 'F-14B'",
        "the unit's ID              = '8' (8)",
        "the unit's name            = 'Hornet 2'",
        "the unit's callsign is     = '' 100''",
        "'end-of-unit [2]' detected at line " + At("            }, -- end of [2]"),
        ">>>> 'name' of the group: 'Hornets' (at line " + At("[\"name\"] = \"Hornets\"") + ")",
    };
    EXPECT_EQ(Log(), expected);
}

// Units before the route: the units see no route point yet, so no start position is read.
TEST_F(AircraftGroupTest, UnitsBeforeRouteReadNoStartPosition) {
    // The route holds no points table, only two plain keys, yet the group below still ends up with
    // one airborne point.
    Load(R"(    [1] = 
    {
        ["units"] = 
        {
            [1] = 
            {
                ["x"] = 100,
                ["y"] = 200,
            }, -- end of [1]
        }, -- end of ["units"]
        ["route"] = 
        {
            ["type"] = "Turning Point",
            ["ETA"] = 0,
        }, -- end of ["route"]
        ["name"] = "DictKey_GroupName_4",
        ["lateActivation"] = true,
    }, -- end of [1]
)");
    // The group name itself is a dictionary key, resolved to "~ Hawgs" below.
    LoadDictionary("    [\"DictKey_GroupName_4\"] = \"Hawgs\",\n");
    // The same parser reads helicopters; passing catHelicopter gives every unit that category.
    TMizGroup g = ParseAircraftGroup(s, ab, 1, "}, -- end of [1]", catHelicopter, 5);
    EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]"));
    ASSERT_EQ(g.GetUnitCount(), 1);
    EXPECT_EQ(g.UnitRef(1).GetCategory(), catHelicopter);
    EXPECT_EQ(g.UnitRef(1).GetStartPos(), (Coord{0, 0}));
    ASSERT_EQ(g.GetPointCount(), 1);
    EXPECT_EQ(g.PointRef(1).GetKind(), afbAirborne);
    EXPECT_EQ(g.GetName(), "~ Hawgs");
    EXPECT_TRUE(g.IsLateActivation());
    // The group has no frequency key, so the frequency stays zero.
    EXPECT_EQ(g.GetFrequency(), 0.0f);
    // The logged group name is the resolved one, together with the line of its key.
    EXPECT_EQ(Log().back(),
              ">>>> 'name' of the group: '~ Hawgs' (at line " + At("DictKey_GroupName_4") + ")");
}

}  // namespace
