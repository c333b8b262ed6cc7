// The route parser on its own: which points, beacon data and link units it takes.
#include "ParserFixture.h"
#include "RouteParsers.h"

namespace {

const char* kRouteEnd = "}, -- end of [\"route\"]";

// A route table around the given waypoint lines.
std::string Route(const std::string& body) {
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
    static std::vector<std::tuple<int, std::string, int>> Points(const TMizGroup& g) {
        std::vector<std::tuple<int, std::string, int>> points;
        for (int i = 1; i <= g.GetPointCount(); ++i)
            points.emplace_back(g.PointRef(i).GetId(), g.PointRef(i).GetName(),
                                g.PointRef(i).GetKind());
        return points;
    }
};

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

TEST_F(RouteParserTest, AirborneNeedsEtaZeroOnTheNextLine) {
    TMizGroup g = ParseRouteOf(R"(                ["type"] = "Turning Point",
                ["ETA"] = 0,
                ["type"] = "Turning Point",
                ["ETA"] = 0.5,
                ["type"] = "Turning Point",
                ["alt"] = 100,
                ["ETA"] = 0,
                ["type"] = "Turning Point",
                ["ETA"] = 0,
)");
    EXPECT_EQ(Points(g),
              (std::vector<std::tuple<int, std::string, int>>{{0, "AIR", 1}, {0, "AIR", 1}}));
}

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
    EXPECT_EQ(Points(g), (std::vector<std::tuple<int, std::string, int>>{
                             {0, "TBD", 6}, {21, "Anapa", 2}, {7, "--", 7}}));
    // The link unit four lines below the action is outside the searched lines.
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 0);
    EXPECT_EQ(g.GetLandingLinkUnit(), 7);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Afb Status = Ground, Hot",
                         "Afb Status = Runway",
                         ">>>> AirdromeID = 21 (line " + At("[\"airdromeId\"] = 21", 2) + ")",
                         "Afb Status =  - ",
                         "Afb Status = Landing",
                         ">>>> LinkUnit = 7 (line " + At("[\"linkUnit\"] = 007") + ")",
                     }));
}

TEST_F(RouteParserTest, ValuesThatAreNoIntegersEndTheParse) {
    TMizGroup g;
    Load(Route(
        "                [\"action\"] = \"Landing\",\n                [\"airdromeId\"] = 12a,\n"));
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EConvertError);
    Load(
        Route("                [\"id\"] = \"ActivateBeacon\",\n                [\"channel\"] = ,\n"
              "            }, -- end of [\"action\"]\n"));
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EConvertError);
}

TEST_F(RouteParserTest, MissingRouteEndRunsOutOfText) {
    TMizGroup g;
    Load("        [\"route\"] = \n        {\n            [\"ETA\"] = 0,\n");
    EXPECT_THROW(ParseRoute(s, ab, kRouteEnd, g), EStringListError);
}

}  // namespace
