// The route parser on its own: which points, beacon data and link units it takes.
#include "ParserFixture.h"
#include "RouteParsers.h"

namespace {

// The end marker handed to ParseRoute. Route writes it after eight blanks, and LineOf finds it
// anywhere in a line because it does not begin with a blank.
const char* kRouteEnd = "}, -- end of [\"route\"]";

// A route table around the given waypoint lines.
std::string Route(const std::string& body) {
    // Wraps the body between the route header and its end line. It then adds a units header, so
    // the end marker is never the last line of the text.
    return "        [\"route\"] = \n        {\n" + body + "        }, -- end of [\"route\"]\n" +
           "        [\"units\"] = \n";
}

class RouteParserTest : public ParserTest {
  protected:
    TMizGroup ParseRouteOf(const std::string& body, TMizGroup group = TMizGroup()) {
        Load(Route(body));
        ParseRoute(s, ab, kRouteEnd, group);
        EXPECT_EQ(s.lineIndex + 1, LineOf(kRouteEnd));
        return group;
    }
    // Point numbers are 1-based, so the loop runs 1..GetPointCount(). Flattening to (id, name,
    // kind) tuples lets a whole route be compared in one EXPECT_EQ.
    static std::vector<std::tuple<int, std::string, int>> Points(const TMizGroup& g) {
        std::vector<std::tuple<int, std::string, int>> points;
        for (int i = 1; i <= g.GetPointCount(); ++i)
            points.emplace_back(g.PointRef(i).GetId(), g.PointRef(i).GetName(),
                                g.PointRef(i).GetKind());
        return points;
    }
};

// The input group carries beacon values, a take-off link unit and one stale point. After parsing
// an empty points table the point is gone, but the beacon and link unit values stay as passed in,
// and nothing is logged.
TEST_F(RouteParserTest, EmptyRouteKeepsWhatWasPassed) {
    TMizGroup in;
    in.SetBeaconSign("OLD");
    in.SetBeaconChannel(5);
    in.SetTakeOffLinkUnit(3);
    in.AddPoint(TMizRoutePoint(1, "stale", 2));
    TMizGroup g = ParseRouteOf("            [\"points\"] = \n            {\n            },\n", in);
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_EQ(g.GetBeaconSign(), "OLD");
    EXPECT_EQ(g.GetBeaconChannel(), 5);
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 3);
    EXPECT_TRUE(Log().empty());
}

// Two ActivateBeacon actions follow each other. Only the first sets the sign and mode. It has no
// channel line, so the channel 9 passed in survives, and the second action's channel 40 and name
// are ignored.
TEST_F(RouteParserTest, OnlyTheFirstBeaconCounts) {
    TMizGroup in;
    in.SetBeaconChannel(9);
    TMizGroup g = ParseRouteOf(R"(                ["id"] = "ActivateBeacon",
                ["callsign"] = "ONE",
                ["modeChannel"] = "X",
            }, -- end of ["action"]
                ["id"] = "ActivateBeacon",
                ["callsign"] = "TWO",
                ["channel"] = 40,
                ["name"] = "Second",
            }, -- end of ["action"]
)",
                               in);
    EXPECT_EQ(g.GetBeaconSign(), "ONE");
    EXPECT_EQ(g.GetBeaconMode(), "X");
    EXPECT_EQ(g.GetBeaconChannel(), 9);
    EXPECT_EQ(g.GetBeaconName(), "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"_BeaconSign = ONE", "_BeaconMode = X"}));
}

// A waypoint [n] with the given keys, indented as the editor writes it.
std::string Waypoint(int n, const std::string& keys) {
    const std::string k = std::to_string(n);
    return "            [" + k + "] = \n            {\n" + keys + "            }, -- end of [" + k +
           "]\n";
}

// An airborne start is a turning point whose own ETA is 0, wherever the ETA line stands
// among the waypoint's keys; other tools write them in another order than the editor.
TEST_F(RouteParserTest, AirborneStartIsATurningPointWhoseOwnEtaIsZero) {
    // `airborne` is the number of airborne points expected. Each one gives the tuple (0, "AIR",
    // afbAirborne) and one "Afb Status = Airborne" log line.
    struct Case {
        const char* what;
        std::string body;
        int airborne;
    };
    const std::string turning = "                [\"type\"] = \"Turning Point\",\n";
    const std::string eta0 = "                [\"ETA\"] = 0,\n";
    const std::string alt = "                [\"alt\"] = 100,\n";
    // Traces: "= 0.5," and "= 10," do not count as ETA 0, so neither gives a point. In "ETA 0 of
    // the waypoint before", waypoint 1 holds the ETA but is a TakeOff, and waypoint 2 is a turning
    // point with no ETA, so the count is 0. In the last case, waypoints 1 and 3 each pair a
    // turning point with ETA 0 and waypoint 2 has no ETA, so the count is 2.
    const Case cases[] = {
        {"ETA on the line after the type", Waypoint(1, turning + eta0), 1},
        {"other keys between type and ETA", Waypoint(1, turning + alt + alt + eta0), 1},
        {"ETA above the type", Waypoint(1, eta0 + alt + turning), 1},
        {"ETA other than 0", Waypoint(1, turning + "                [\"ETA\"] = 0.5,\n"), 0},
        {"ETA 10", Waypoint(1, turning + "                [\"ETA\"] = 10,\n"), 0},
        {"no ETA in its own waypoint, ETA 0 in the next",
         Waypoint(1, turning + alt) + Waypoint(2, eta0 + alt), 0},
        {"ETA 0 of the waypoint before",
         Waypoint(1, eta0 + "                [\"type\"] = \"TakeOff\",\n") +
             Waypoint(2, alt + turning),
         0},
        {"its own ETA wins over one in a table inside it",
         Waypoint(1, turning + "                [\"task\"] = \n                {\n" +
                         "                    [\"ETA\"] = 0,\n" +
                         "                }, -- end of [\"task\"]\n" +
                         "                [\"ETA\"] = 120,\n"),
         0},
        {"every airborne waypoint counts",
         Waypoint(1, alt + turning + eta0) + Waypoint(2, turning + alt) +
             Waypoint(3, eta0 + turning),
         2},
    };
    for (const Case& c : cases) {
        // The log list outlives each parse; it is cleared so each case compares only its own
        // lines. Load in ParseRouteOf resets the mission text and cursor.
        log.Items().Clear();
        TMizGroup g = ParseRouteOf("            [\"points\"] = \n            {\n" + c.body +
                                   "            }, -- end of [\"points\"]\n");
        // Builds c.airborne copies of the same airborne tuple, so an airborne count of 0 expects
        // an empty route.
        EXPECT_EQ(Points(g), (std::vector<std::tuple<int, std::string, int>>(
                                 static_cast<size_t>(c.airborne), {0, "AIR", afbAirborne})))
            << c.what;
        EXPECT_EQ(Log(), std::vector<std::string>(static_cast<size_t>(c.airborne),
                                                  "Afb Status = Airborne"))
            << c.what;
    }
}

// The route order is Landing, Ground Area Hot, From Runway and an unknown action. The hot ground
// start yields (0, "TBD", 6) and logs no link unit, even though it has linkUnit 9. The unknown
// action yields no point but logs " - ". The landing is logged after the other waypoints and its
// point comes last, although it is waypoint 1.
TEST_F(RouteParserTest, PointsComeByKindNotByRouteOrder) {
    LoadAirfields({{21, "Anapa"}});
    TMizGroup g = ParseRouteOf(R"(            [1] = 
            {
                ["action"] = "Landing",
                ["linkUnit"] = 007,
                ["airdromeId"] = 21,
            }, -- end of [1]
            [2] = 
            {
                ["action"] = "From Ground Area Hot",
                ["linkUnit"] = 9,
            }, -- end of [2]
            [3] = 
            {
                ["action"] = "From Runway",
                ["alt"] = 0,
                ["speed"] = 0,
                ["alt_type"] = "BARO",
                ["linkUnit"] = 12,
                ["airdromeId"] = 21,
            }, -- end of [3]
            [4] = 
            {
                ["action"] = "From Somewhere",
            }, -- end of [4]
)");
    // The landing's id 7 is its link unit. Its name is "--" because no link unit 7 is known to the
    // scan state.
    EXPECT_EQ(Points(g), (std::vector<std::tuple<int, std::string, int>>{
                             {0, "TBD", 6}, {21, "Anapa", 2}, {7, "--", 7}}));
    // The link unit four lines below the action is still in its waypoint.
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 12);
    // The value "007" is read as the integer 7.
    EXPECT_EQ(g.GetLandingLinkUnit(), 7);
    // Each "(line N)" is built with At, so the expected text follows the real line numbers of the
    // loaded text.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Afb Status = Ground, Hot",
                         "Afb Status = Runway",
                         ">>>> LinkUnit = 12 (line " + At("[\"linkUnit\"] = 12") + ")",
                         ">>>> AirdromeID = 21 (line " + At("[\"airdromeId\"] = 21", 2) + ")",
                         "Afb Status =  - ",
                         "Afb Status = Landing",
                         // The landing reads only the line that names its place.
                         ">>>> LinkUnit = 7 (line " + At("[\"linkUnit\"] = 007") + ")",
                     }));
}

// Where a take-off or landing waypoint names its airfield, ship or FARP: before or after the
// action line, at any distance, as linkUnit or helipadId; never in another waypoint. A
// landing takes the first of its airdromeId and linkUnit lines.
TEST_F(RouteParserTest, PlacesAreFoundAnywhereInTheirOwnWaypoint) {
    // takeOffLink and landingLink are the link units the group should hold afterwards. `points` is
    // its whole expected route.
    struct Case {
        const char* what;
        std::string body;
        int takeOffLink;
        int landingLink;
        std::vector<std::tuple<int, std::string, int>> points;
    };
    const std::string action = "                [\"action\"] = \"From Parking Area\",\n";
    const std::string landing = "                [\"action\"] = \"Landing\",\n";
    const std::string filler =
        "                [\"alt\"] = 88,\n                [\"speed\"] = 41,\n";
    const std::string task = R"(                ["task"] = 
                {
                    ["id"] = "ComboTask",
                }, -- end of ["task"]
)";
    // Traces: with linkUnit 0 followed by helipadId 140, the helipad stands in, giving a link unit
    // of 140. For a landing, the point's id is also 140; for a take-off, the id stays 0. With
    // airdromeId 22 ahead of linkUnit 201, the landing takes Gudauta and leaves the landing link
    // at 0. In the header-less case, each waypoint starts with its "{" line, after the end line of
    // the one before.
    const std::vector<Case> cases = {
        {"FARP start named by its helipad far below the action",
         Waypoint(1, action + filler + filler + "                [\"helipadId\"] = 140,\n" + task),
         140,
         0,
         {{0, "--", 3}}},
        {"catapult start whose link unit stands above the action",
         Waypoint(1, "                [\"linkUnit\"] = 71,\n" + filler +
                         "                [\"action\"] = \"From Runway\",\n"),
         71,
         0,
         {{0, "--", 2}}},
        {"airdrome above the action",
         Waypoint(1, "                [\"airdromeId\"] = 21,\n" + filler + action),
         0,
         0,
         {{21, "Anapa", 3}}},
        {"link unit line wins over the helipad",
         Waypoint(1, action + "                [\"helipadId\"] = 5,\n" +
                         "                [\"linkUnit\"] = 6,\n"),
         6,
         0,
         {{0, "--", 3}}},
        {"the waypoint's own key wins over one in a table inside it",
         Waypoint(1, action + "                [\"params\"] = \n                {\n" +
                         "                    [\"linkUnit\"] = 9,\n" +
                         "                }, -- end of [\"params\"]\n" +
                         "                [\"linkUnit\"] = 71,\n"),
         71,
         0,
         {{0, "--", 3}}},
        {"landing on a FARP named by its helipad above the action",
         Waypoint(1, "                [\"helipadId\"] = 140,\n" + filler + task +
                         "                [\"action\"] = \"Landing\",\n"),
         0,
         140,
         {{140, "--", 7}}},
        {"landing at an airdrome far below the action",
         Waypoint(1, "                [\"action\"] = \"Landing\",\n" + filler + task +
                         "                [\"airdromeId\"] = 21,\n"),
         0,
         0,
         {{21, "Anapa", 7}}},
        {"landing at an airdrome with a link unit line below it",
         Waypoint(1, landing + "                [\"airdromeId\"] = 22,\n" + filler +
                         "                [\"linkUnit\"] = 201,\n"),
         0,
         0,
         {{22, "Gudauta", 7}}},
        {"landing whose link unit 0 names no unit: its helipad stands in",
         Waypoint(1, landing + "                [\"linkUnit\"] = 0,\n" +
                         "                [\"helipadId\"] = 140,\n" +
                         "                [\"airdromeId\"] = 21,\n"),
         0,
         140,
         {{140, "--", 7}}},
        {"take-off whose link unit 0 names no unit: its helipad stands in",
         Waypoint(1, action + "                [\"helipadId\"] = 140,\n" +
                         "                [\"linkUnit\"] = 0,\n"),
         140,
         0,
         {{0, "--", 3}}},
        {"waypoints without a header line start after the waypoint before",
         std::string("            {\n                [\"airdromeId\"] = 21,\n") + filler + action +
             "            }, -- end of [1]\n            {\n" +
             "                [\"airdromeId\"] = 22,\n" + landing +
             "            }, -- end of [2]\n",
         0,
         0,
         {{21, "Anapa", 3}, {22, "Gudauta", 7}}},
        {"nothing is taken from the next waypoint",
         Waypoint(1, action + filler) +
             Waypoint(2, std::string("                [\"linkUnit\"] = 71,\n") +
                             "                [\"airdromeId\"] = 21,\n"),
         0,
         0,
         {{0, "--", 3}}},
    };
    // The airfield table maps 21 and 22 to names for every case. The log is not cleared because
    // these cases do not check it.
    LoadAirfields({{21, "Anapa"}, {22, "Gudauta"}});
    for (const Case& c : cases) {
        TMizGroup g = ParseRouteOf("            [\"points\"] = \n            {\n" + c.body +
                                   "            }, -- end of [\"points\"]\n");
        EXPECT_EQ(g.GetTakeOffLinkUnit(), c.takeOffLink) << c.what;
        EXPECT_EQ(g.GetLandingLinkUnit(), c.landingLink) << c.what;
        EXPECT_EQ(Points(g), c.points) << c.what;
    }
}

// A text written over two lines in a waypoint's task starts its second line at column 1;
// the waypoint goes on to its own end line, where the airfield may still follow.
TEST_F(RouteParserTest, TextOverSeveralLinesDoesNotEndTheWaypoint) {
    LoadAirfields({{21, "Anapa"}, {22, "Gudauta"}});
    // In waypoint 2, the script text holds a "}, -- end of [1]" line at column 1, not at the
    // waypoint's indent. It does not end the waypoint: airdromeId 22 below it is still read,
    // giving (22, "Gudauta", 7). The "10)" line of waypoint 1's task likewise leaves airdromeId 21
    // in place.
    TMizGroup g = ParseRouteOf(R"x(            ["points"] = 
            {
                [1] = 
                {
                    ["action"] = "From Parking Area",
                    ["task"] = 
                    {
                        ["command"] = "trigger.action.outText('Go',
10)",
                    }, -- end of ["task"]
                    ["airdromeId"] = 21,
                }, -- end of [1]
                [2] = 
                {
                    ["action"] = "Landing",
                    ["script"] = "local a = 1
}, -- end of [1]
end",
                    ["airdromeId"] = 22,
                }, -- end of [2]
            }, -- end of ["points"]
)x");
    EXPECT_EQ(Points(g), (std::vector<std::tuple<int, std::string, int>>{{21, "Anapa", 3},
                                                                         {22, "Gudauta", 7}}));
}

// "12a" is not an integer, so ParseRoute throws EConvertError. The same group is reused for the
// second text, where an empty channel value also throws.
TEST_F(RouteParserTest, ValuesThatAreNoIntegersEndTheParse) {
    TMizGroup g;
    Load(Route(
        "                [\"action\"] = \"Landing\",\n                [\"airdromeId\"] = 12a,\n"));
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EConvertError);
    // The error stands on the value's line, not on the action line above it.
    EXPECT_EQ(s.lineIndex + 1, LineOf("12a"));
    Load(
        Route("                [\"id\"] = \"ActivateBeacon\",\n                [\"channel\"] = ,\n"
              "            }, -- end of [\"action\"]\n"));
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EConvertError);
}

TEST_F(RouteParserTest, MissingRouteEndRunsOutOfText) {
    TMizGroup g;
    // Only three lines and no route end. Reading on past the last line throws EStringListError
    // rather than stopping quietly.
    Load("        [\"route\"] = \n        {\n            [\"ETA\"] = 0,\n");
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EStringListError);
}

}  // namespace
