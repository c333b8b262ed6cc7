// Layouts on which a reader used to run past the block it belongs to, or took a value from
// the wrong place. Each must now stay inside its block.
#include "GroupParsers.h"
#include "ParserFixture.h"
#include "RouteParsers.h"

namespace {

using GroupParser = TMizGroup (*)(ScanState&, AirbaseData&, int, std::string_view, int, int,
                                  const BlockFence*);

// Adds helpers that run any of the four group parsers on group [1] of the loaded text and check
// where the cursor stopped.
class MendedFaultsTest : public ParserTest {
  protected:
    // Every parser gets the same group number, end marker and trailing 5, and a null BlockFence,
    // so the group's end marker is the only bound passed in.
    TMizGroup ParseFirst(GroupParser parser, int category) {
        return parser(s, ab, 1, "}, -- end of [1]", category, 5, nullptr);
    }
    // Passes when the cursor rests on the first group's end line, told apart from inner end lines
    // by its four-space indent; lineIndex is 0-based.
    void ExpectOnFirstGroupEnd() { EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]")); }
};

// The group after the one under test; nothing of it may reach the first group.
const char* kNextGroup = R"(    [2] = 
    {
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["airdromeId"] = 5,
                    ["action"] = 
                    {
                        ["id"] = "ActivateBeacon",
                        ["callsign"] = "NXT",
                    }, -- end of ["action"]
                }, -- end of [1]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["units"] = 
        {
            [1] = 
            {
                ["type"] = "TACAN_beacon",
                ["unitId"] = 99,
                ["name"] = "Next unit",
            }, -- end of [1]
        }, -- end of ["units"]
        ["name"] = "Next",
    }, -- end of [2]
)";

TEST_F(MendedFaultsTest, EmptyUnitsTableEndsAtItsEndMarker) {
    // The empty units table is followed by the group name and by kNextGroup, whose unit would be
    // counted if the units reader looked past the table's own end line.
    Load(std::string(R"(    [1] = 
    {
        ["units"] = 
        {
        }, -- end of ["units"]
        ["name"] = "No units",
    }, -- end of [1]
)") + kNextGroup);
    // The ship, static and aircraft parsers read the same text in turn; the vehicle parser runs
    // after the loop with catVehicle.
    for (int category : {catPlane, catShip, catStatic}) {
        // Each pass rewinds to the first line, because the previous parse left the cursor on the
        // group's end.
        s.SetCursor(0);
        auto parser = category == catShip     ? ParseShipGroup
                      : category == catStatic ? ParseStaticGroup
                                              : ParseAircraftGroup;
        TMizGroup g = ParseFirst(parser, category);
        EXPECT_EQ(g.GetUnitCount(), 0) << category;
        EXPECT_EQ(g.GetName(), "No units") << category;
        ExpectOnFirstGroupEnd();
    }
    s.SetCursor(0);
    TMizGroup g = ParseFirst(ParseVehicleGroup, catVehicle);
    EXPECT_EQ(g.GetUnitCount(), 0);
    EXPECT_EQ(g.GetName(), "No units");
    ExpectOnFirstGroupEnd();
}

TEST_F(MendedFaultsTest, GroupWithoutKeysEndsAtItsEndMarker) {
    // The group consists of just its header, open brace and end line.
    Load(std::string("    [1] = \n    {\n    }, -- end of [1]\n") + kNextGroup);
    for (auto parser : {ParseAircraftGroup, ParseShipGroup, ParseStaticGroup, ParseVehicleGroup}) {
        s.SetCursor(0);
        TMizGroup g = ParseFirst(parser, catPlane);
        // With no name key the name falls back to "undefined", and the beacon sign stays empty
        // even though kNextGroup holds a beacon callsign.
        EXPECT_EQ(g.GetName(), "undefined");
        EXPECT_EQ(g.GetUnitCount(), 0);
        EXPECT_EQ(g.GetBeaconSign(), "");
        ExpectOnFirstGroupEnd();
    }
    // None of the four parsers logs anything for a group without keys.
    EXPECT_TRUE(Log().empty());
}

// A unit entry without its end line would take in the units after it: the parse stops with
// the error naming the entry's header line, whether a second unit or the table's end follows.
TEST_F(MendedFaultsTest, UnitWithoutEndLineStopsTheParse) {
    struct Case {
        GroupParser parser;
        int category;
        const char* type;
    };
    // One case per parser, each with a unit type that fits the parser's category.
    const Case cases[] = {
        {ParseShipGroup, catShip, "CVN_71"},
        {ParseStaticGroup, catStatic, "FARP"},
        {ParseVehicleGroup, catVehicle, "TACAN_beacon"},
        {ParseAircraftGroup, catPlane, "F-16C_50"},
    };
    // A complete second unit entry; its end line reads "end of [2]", so it cannot close unit [1].
    const std::string second = R"(            [2] = 
            {
                ["unitId"] = 12,
                ["name"] = "Second unit",
            }, -- end of [2]
)";
    // Each parser is tried twice: once with the units table's end right after the open unit, and
    // once with the second unit in between.
    for (const Case& c : cases) {
        for (const std::string& after : {std::string(), second}) {
            // Unit [1] lacks its end line. The group's end line further down has the same text at
            // a shallower indent and must not be taken for it.
            Load(std::string(R"(    [1] = 
    {
        ["units"] = 
        {
            [1] = 
            {
                ["type"] = ")") +
                 c.type + R"(",
                ["unitId"] = 11,
                ["name"] = "Own unit",
)" + after + R"(        }, -- end of ["units"]
        ["name"] = "Own",
    }, -- end of [1]
)" + kNextGroup);
            try {
                ParseFirst(c.parser, c.category);
                ADD_FAILURE() << c.type << ": no error";
            } catch (const EMissingEndLine& e) {
                EXPECT_EQ(e.Message(),
                          "the unit that begins on this line has no end line \"}, -- end of [1]\"")
                    << c.type;
                EXPECT_EQ(s.lineIndex + 1, 5) << c.type;
            }
        }
    }
}

// Route and units tables written on one line hold nothing; no reader looks for their end.
// Empty tables as editors and other tools write them: with or without blanks or tabs.
TEST_F(MendedFaultsTest, OneLineEmptyTablesAreNotRead) {
    // Four spellings of an empty table on one line: no blank, a blank, a leading tab, and a tab
    // inside the braces.
    for (const std::string empty : {"{},", "{ },", "\t{},", "{\t},"}) {
        // The route key and the units key each carry the empty table on their own line, followed
        // by the name and by kNextGroup.
        Load("    [1] = \n    {\n        [\"route\"] = " + empty + "\n        [\"units\"] = " +
             empty + "\n        [\"name\"] = \"Bare\",\n    }, -- end of [1]\n" + kNextGroup);
        for (auto parser :
             {ParseAircraftGroup, ParseShipGroup, ParseStaticGroup, ParseVehicleGroup}) {
            s.SetCursor(0);
            TMizGroup g = ParseFirst(parser, catPlane);
            ExpectOnFirstGroupEnd();
            EXPECT_EQ(g.GetName(), "Bare") << empty;
            EXPECT_EQ(g.GetUnitCount(), 0) << empty;
            // A route spread over several lines without points still yields an airborne point in
            // the aircraft tests; the one-line route yields no point at all.
            EXPECT_EQ(g.GetPointCount(), 0) << empty;
            // The empty sign shows that kNextGroup's beacon callsign "NXT" was not reached.
            EXPECT_EQ(g.GetBeaconSign(), "") << empty;
        }
    }
}

// The action word in a name opens a beacon block (the name line sets the beacon name), but
// the block ends with the group.
TEST_F(MendedFaultsTest, ActionWordInNameStopsAtGroupEnd) {
    Load(std::string(R"(    [1] = 
    {
        ["hidden"] = true,
        ["name"] = "ActivateBeacon site",
    }, -- end of [1]
)") + kNextGroup);
    TMizGroup g = ParseFirst(ParseVehicleGroup, catVehicle);
    ExpectOnFirstGroupEnd();
    // The beacon block takes the name line, so the group name is never set and stays "undefined",
    // while the hidden flag above it is still read.
    EXPECT_EQ(g.GetName(), "undefined");
    EXPECT_EQ(g.GetBeaconName(), "ActivateBeacon site");
    // The beacon sign stays empty: the block does not go on into kNextGroup to take its "NXT".
    EXPECT_EQ(g.GetBeaconSign(), "");
    EXPECT_TRUE(g.IsHidden());
    EXPECT_EQ(g.GetUnitCount(), 0);
}

// A take-off whose waypoint closes the route: neither the look-ahead nor the airdrome search
// reaches the next group.
TEST_F(MendedFaultsTest, TakeOffAtRouteEndStaysInRoute) {
    // The only waypoint is a runway take-off with no airdrome id, while kNextGroup's first
    // waypoint has airdromeId 5.
    Load(std::string(R"(    [1] = 
    {
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["action"] = "From Runway",
                }, -- end of [1]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["name"] = "Short route",
    }, -- end of [1]
)") + kNextGroup);
    // Naming airdrome 5 means any read of kNextGroup's airdrome would show up as "Next field".
    LoadAirfields({{5, "Next field"}});
    TMizGroup g = ParseFirst(ParseAircraftGroup, catPlane);
    ExpectOnFirstGroupEnd();
    EXPECT_EQ(g.GetName(), "Short route");
    ASSERT_EQ(g.GetPointCount(), 1);
    EXPECT_EQ(g.PointRef(1).GetId(), 0);
    // With no airdrome in its own waypoint, the take-off gets id 0 and the name "--".
    EXPECT_EQ(g.PointRef(1).GetName(), "--");
    EXPECT_EQ(g.PointRef(1).GetKind(), afbRunway);
    // The log holds the runway status and the group name, and no AirdromeID line.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Afb Status = Runway",
                         ">>>> 'name' of the group: 'Short route' (at line " +
                             At("[\"name\"] = \"Short route\"") + ")",
                     }));
}

// A beacon action without its end marker ends with the route; the units are still read.
TEST_F(MendedFaultsTest, ShipTasksStopAtRouteEnd) {
    // The beacon keys sit directly in the tasks table, with no action block around them and no end
    // line of their own.
    Load(std::string(R"(    [1] = 
    {
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["task"] = 
                    {
                        ["tasks"] = 
                        {
                            ["id"] = "ActivateBeacon",
                            ["callsign"] = "CVN",
                        }, -- end of ["tasks"]
                    }, -- end of ["task"]
                }, -- end of [1]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["units"] = 
        {
            [1] = 
            {
                ["name"] = "Lonely ship",
            }, -- end of [1]
        }, -- end of ["units"]
        ["name"] = "Lonely",
    }, -- end of [1]
)") + kNextGroup);
    TMizGroup g = ParseFirst(ParseShipGroup, catShip);
    ExpectOnFirstGroupEnd();
    // The sign is this group's "CVN", not kNextGroup's "NXT"; with no name key the beacon name
    // stays empty.
    EXPECT_EQ(g.GetBeaconSign(), "CVN");
    EXPECT_EQ(g.GetBeaconName(), "");
    EXPECT_EQ(g.GetName(), "Lonely");
    // The units table after the route is still found and read.
    ASSERT_EQ(g.GetUnitCount(), 1);
    EXPECT_EQ(g.UnitRef(1).GetName(), "Lonely ship");
}

// Unit entries numbered with gaps end at the markers their own numbers give.
TEST_F(MendedFaultsTest, UnitEndMarkerFollowsHeaderNumber) {
    // The unit entries are numbered 2 and 5 rather than 1 and 2.
    Load(std::string(R"(    [1] = 
    {
        ["units"] = 
        {
            [2] = 
            {
                ["unitId"] = 20,
                ["name"] = "Second",
            }, -- end of [2]
            [5] = 
            {
                ["unitId"] = 50,
                ["name"] = "Fifth",
            }, -- end of [5]
        }, -- end of ["units"]
        ["name"] = "Gaps",
    }, -- end of [1]
)") + kNextGroup);
    TMizGroup g = ParseFirst(ParseShipGroup, catShip);
    ExpectOnFirstGroupEnd();
    ASSERT_EQ(g.GetUnitCount(), 2);
    EXPECT_EQ(g.UnitRef(1).GetName(), "Second");
    // The second unit read is the entry headed [5], with unitId 50.
    EXPECT_EQ(g.UnitRef(2).GetUnitId(), 50);
    EXPECT_EQ(g.GetName(), "Gaps");
    const std::vector<std::string> log = Log();
    // The log counts units in the order they are read, 1 and 2, while the end lines it reports are
    // the ones carrying each header's own number.
    EXPECT_EQ(log[0], "ship [1] found at line " + At("            [2] = "));
    EXPECT_EQ(log[3], "'end-of-ship [1]' detected at line " + At("            }, -- end of [2]"));
    EXPECT_EQ(log[7], "'end-of-ship [2]' detected at line " + At("            }, -- end of [5]"));
}

// Waypoint 1 is a hot-parking take-off with airdrome 14 just below its action. Waypoint 2 is a
// runway take-off linked to unit 71 with no airdrome. Waypoint 3 is a landing with no place.
// Waypoint 4 is a turning point with airdrome 13, which no other waypoint may borrow.
const char* kCarrierTakeOff = R"(    [1] = 
    {
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["action"] = "From Parking Area Hot",
                    ["airdromeId"] = 14,
                    ["type"] = "TakeOffParkingHot",
                }, -- end of [1]
                [2] = 
                {
                    ["action"] = "From Runway",
                    ["alt_type"] = "BARO",
                    ["linkUnit"] = 71,
                    ["helipadId"] = 71,
                    ["speed"] = 138.88888888889,
                    ["type"] = "TakeOff",
                }, -- end of [2]
                [3] = 
                {
                    ["action"] = "Landing",
                    ["alt"] = 0,
                }, -- end of [3]
                [4] = 
                {
                    ["airdromeId"] = 13,
                    ["action"] = "Turning Point",
                }, -- end of [4]
            }, -- end of ["points"]
        }, -- end of ["route"]
    }, -- end of [1]
)";

// A carrier take-off no longer borrows a later waypoint's airfield, a landing without a
// place gets none, and an airdrome right below the take-off action is found.
TEST_F(MendedFaultsTest, AirdromeSearchesStayInTheirWaypoint) {
    Load(kCarrierTakeOff);
    // Airdrome 13 appears only in waypoint 4 and airdrome 14 only in waypoint 1, so the names
    // below show which waypoint each point read.
    LoadAirfields({{13, "Kobuleti"}, {14, "Senaki"}});
    TMizGroup g = ParseFirst(ParseAircraftGroup, catPlane);
    ExpectOnFirstGroupEnd();
    // The runway take-off's linkUnit becomes the take-off link unit; the landing waypoint has
    // none, so its link is 0.
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 71);
    EXPECT_EQ(g.GetLandingLinkUnit(), 0);
    // Two take-offs and one landing make three points; the turning point adds no point of its own.
    ASSERT_EQ(g.GetPointCount(), 3);
    EXPECT_EQ(g.PointRef(1).GetId(), 14);
    EXPECT_EQ(g.PointRef(1).GetName(), "Senaki");
    EXPECT_EQ(g.PointRef(1).GetKind(), afbParkingAreaHot);
    // The runway take-off and the landing name no airdrome and do not take 13 from waypoint 4, so
    // both show id 0 and "--".
    EXPECT_EQ(g.PointRef(2).GetId(), 0);
    EXPECT_EQ(g.PointRef(2).GetName(), "--");
    EXPECT_EQ(g.PointRef(2).GetKind(), afbRunway);
    EXPECT_EQ(g.PointRef(3).GetId(), 0);
    EXPECT_EQ(g.PointRef(3).GetName(), "--");
    EXPECT_EQ(g.PointRef(3).GetKind(), afbLanding);
    // Only the hot-parking waypoint logs an AirdromeID. The runway take-off logs its linkUnit, and
    // its helipadId 71 is not logged.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Afb Status = Parking, Hot",
                         ">>>> AirdromeID = 14 (line " + At("[\"airdromeId\"] = 14") + ")",
                         "Afb Status = Runway",
                         ">>>> LinkUnit = 71 (line " + At("[\"linkUnit\"] = 71") + ")",
                         "Afb Status = Landing",
                     }));
}

// An aircraft unit entry without keys, and a callsign table without a name line: neither
// reads into the lines after its own block.
TEST_F(MendedFaultsTest, AircraftUnitReadersStayInTheirBlocks) {
    // Unit [1] is an empty entry. Unit [2] has a callsign table with only a numbered entry and no
    // name, followed by the unit's own name line.
    Load(R"(    [1] = 
    {
        ["units"] = 
        {
            [1] = 
            {
            }, -- end of [1]
            [2] = 
            {
                ["callsign"] = 
                {
                    [1] = 1,
                }, -- end of ["callsign"]
                ["name"] = "Own name",
            }, -- end of [2]
        }, -- end of ["units"]
    }, -- end of [1]
)");
    // The group is read as helicopters, so the category handed to each unit can be checked.
    TMizGroup g = ParseFirst(ParseAircraftGroup, catHelicopter);
    ExpectOnFirstGroupEnd();
    ASSERT_EQ(g.GetUnitCount(), 2);
    // The empty entry still counts as a unit named "undefined", and it ends on its own end line
    // instead of reading into unit [2].
    EXPECT_EQ(g.UnitRef(1).GetName(), "undefined");
    EXPECT_EQ(g.UnitRef(1).GetCategory(), catHelicopter);
    EXPECT_EQ(g.UnitRef(2).GetName(), "Own name");
    // Without a name in the callsign table the callsign is "undefined", and the name line after
    // the table goes to the unit, not to the callsign.
    EXPECT_EQ(g.UnitRef(2).GetCallsign(), "undefined");
    // Line numbers count from 1: unit [1] has its header on 5 and its end on 7; unit [2] has its
    // header on 8, the callsign table on 10 to 13, the name on 14 and its end on 15. The
    // callsign's "[1] = 1," line is not taken for a unit header.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "unit [1] found at line 5",
                         "'end-of-unit [1]' detected at line 7",
                         "unit [2] found at line 8",
                         "the unit's name            = 'Own name'",
                         "'end-of-unit [2]' detected at line 15",
                     }));
}

}  // namespace
