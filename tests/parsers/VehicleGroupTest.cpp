// A whole vehicle group with a TACAN beacon unit and its ActivateBeacon action.
#include "GroupParsers.h"
#include "ParserFixture.h"

namespace {

// Two route points each hold an ActivateBeacon action whose parameters go to the group. The first
// has a channel of 0, the second a channel of 16.5 before 16. Of the units, only the TACAN
// beacon's keys are read, and only those after its type line.
const char* kBeaconGroup = R"(    [1] = 
    {
        ["visible"] = false,
        ["lateActivation"] = true,
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["task"] = 
                    {
                        ["params"] = 
                        {
                            ["action"] = 
                            {
                                ["id"] = "ActivateBeacon",
                                ["params"] = 
                                {
                                    ["type"] = 4,
                                    ["channel"] = 0,
                                    ["modeChannel"] = "X",
                                    ["callsign"] = "BTM",
                                    ["name"] = "Batumi TACAN",
                                }, -- end of ["params"]
                            }, -- end of ["action"]
                        }, -- end of ["params"]
                    }, -- end of ["task"]
                    ["name"] = "not the group's",
                }, -- end of [1]
                [2] = 
                {
                    ["task"] = 
                    {
                        ["params"] = 
                        {
                            ["action"] = 
                            {
                                ["id"] = "ActivateBeacon",
                                ["params"] = 
                                {
                                    ["channel"] = 16.5,
                                    ["callsign"] = "BTU",
                                    ["channel"] = 16,
                                }, -- end of ["params"]
                            }, -- end of ["action"]
                        }, -- end of ["params"]
                    }, -- end of ["task"]
                }, -- end of [2]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["units"] = 
        {
            [1] = 
            {
                ["name"] = "ignored",
                ["type"] = "TACAN_beacon",
                ["unitId"] = abc,
                ["y"] = 1234,
                ["x"] = 0,
                ["name"] = "DictKey_UnitName_3",
            }, -- end of [1]
            [2] = 
            {
                ["type"] = "M 818",
                ["unitId"] = 12,
                ["name"] = "Truck",
                ["x"] = 5,
            }, -- end of [2]
        }, -- end of ["units"]
        ["name"] = "Beacon site",
        ["hidden"] = true,
    }, -- end of [1]
)";

class VehicleGroupTest : public ParserTest {};

TEST_F(VehicleGroupTest, ReadsBeaconActionsAndTacanUnit) {
    Load(kBeaconGroup);

    // Same call shape as the static group: group number 1, the end line, and column 5 of its
    // brace.
    TMizGroup g = ParseVehicleGroup(s, ab, 1, "}, -- end of [1]", catVehicle, 5);

    EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]"));
    EXPECT_EQ(g.GetName(), "Beacon site");
    // A lowercase true counts here, unlike the capitalised True of the static group test.
    EXPECT_TRUE(g.IsHidden());
    EXPECT_TRUE(g.IsLateActivation());
    // Later actions overwrite; a channel of 0 or one that is no integer is passed over.
    EXPECT_EQ(g.GetBeaconName(), "Batumi TACAN");
    EXPECT_EQ(g.GetBeaconSign(), "BTU");
    EXPECT_EQ(g.GetBeaconChannel(), 16);
    EXPECT_EQ(g.GetBeaconMode(), "X");
    EXPECT_EQ(g.GetIclsName(), "");
    // The route's two points add none to the group, and a vehicle group gets no heliport
    // frequency.
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_EQ(g.GetFrequency(), 0.0f);

    ASSERT_EQ(g.GetUnitCount(), 2);
    const TMizUnit& tacan = g.UnitRef(1);
    EXPECT_EQ(tacan.GetCategory(), catVehicle);
    EXPECT_TRUE(tacan.IsTacan());
    EXPECT_EQ(tacan.GetType(), "TACAN_beacon");
    // unitId abc is rejected and logged with ":(".
    EXPECT_EQ(tacan.GetUnitId(), 0);
    // The name before the type line is not taken. The DictKey after it gives "dunnow", since no
    // dictionary is loaded.
    EXPECT_EQ(tacan.GetName(), "dunnow");
    // y precedes x in the text, yet both are read, giving (0, 1234).
    EXPECT_EQ(tacan.GetSitePos(), (Coord{0, 1234}));

    const TMizUnit& truck = g.UnitRef(2);
    EXPECT_EQ(truck.GetCategory(), catVehicle);
    EXPECT_FALSE(truck.IsTacan());
    // The truck is no TACAN, so its type, ID, name and x stay at their defaults.
    EXPECT_EQ(truck.GetType(), "unknown");
    EXPECT_EQ(truck.GetName(), "undefined");
    EXPECT_EQ(truck.GetUnitId(), 0);
    EXPECT_EQ(truck.GetSitePos(), (Coord{0, 0}));

    // The beacon lines come from the route, before the units. "Never mind ..." stands where the
    // channel 16.5 is passed over, while the channel 0 leaves no line at all.
    const std::vector<std::string> expected = {
        "_BeaconMode = X",
        "_BeaconSign    = BTM",
        "_BeaconName    = Batumi TACAN",
        "Never mind ...",
        "_BeaconSign    = BTU",
        "_BeaconChannel = 16",
        "'units' detected at line " + At("[\"units\"] = "),
        "vehicle unit [1] found at line " + At("            [1] = "),
        ">>>> Found 'TACAN' at line " + At("TACAN_beacon"),
        "the TACAN's ID             = 'abc' :(",
        "the TACAN's 'pos-y' is     = '1234'",
        "the TACAN's 'pos-x' is     = '0'",
        "strDictKey = 'DictKey_UnitName_3'",
        "the TACAN's name           = 'dunnow'",
        "'end-of-unit [1]' detected at line " + At("            }, -- end of [1]"),
        "the TACAN's 'position' is (x, y) = 0, 1234",
        "vehicle unit [2] found at line " + At("            [2] = "),
        "'end-of-unit [2]' detected at line " + At("            }, -- end of [2]"),
        "'end-of-units' detected at line " + At("}, -- end of [\"units\"]"),
        ">>>> 'name' of the vehicle group: 'Beacon site' (at line " +
            At("[\"name\"] = \"Beacon site\"") + ")",
    };
    // The whole log is compared, so a message added, dropped or moved fails the test.
    EXPECT_EQ(Log(), expected);
}

}  // namespace
