/*
 * Checks how a group's route becomes six CSV columns, three for the take-off and three for the
 * landing, with "..;-;--;" for a half that stays empty. It also checks that a half-builder refuses
 * kinds it does not handle. Further tests cover the TBD and AIR placeholder replacers and the text
 * naming the nearest airbase.
 */
#include "OutputFixture.h"
#include "StartEndColumns.h"

namespace {

// A take-off or landing link of 0 leaves the point's own ID and name in the columns, as the
// "parking without link unit" case shows.
TMizGroup Route(std::vector<TMizRoutePoint> points, int takeOffLink = 0, int landingLink = 0) {
    TMizGroup g;
    for (auto& p : points)
        g.AddPoint(p);
    g.SetTakeOffLinkUnit(takeOffLink);
    g.SetLandingLinkUnit(landingLink);
    return g;
}

struct StartEndCase {
    const char* what;
    std::vector<TMizRoutePoint> points;
    int takeOffLink;
    int landingLink;
    std::string columns;
    std::vector<std::string> log;
};

class StartEndTest : public OutputTest {
  protected:
    // Link unit 88 has a name that holds ";", so the landing column must come out quoted.
    void SetUp() override {
        s.linkUnits[77] = TMizLinkUnit{77, "CVN-74", 0, 0};
        s.linkUnits[88] = TMizLinkUnit{88, "London;FARP", 0, 0};
    }
};

TEST_F(StartEndTest, RouteShapesGiveTheirColumns) {
    const std::string e = "..;-;--;";
    // Each point is {ID, name, kind}, and the expectations show kind 1 Airborne, 2 Runway, 3
    // Parking, 4 Parking, Hot, 6 Ground, Hot and 7 Landing. A single point fills the landing half
    // if it is kind 7 and the take-off half otherwise. Two points fill the landing half only when
    // the second is kind 7. Three points give two empty halves. A take-off link puts the link
    // unit's ID and name in place of the point's, or "--" when the ID is not in linkUnits. A
    // ground start keeps its own point.
    const StartEndCase cases[] = {
        {"no points", {}, 0, 0, e + e, {}},
        {"airborne", {{0, "AIR", 1}}, 0, 0, "Airborne;0;AIR;" + e, {}},
        {"landing only", {{12, "Batumi", 7}}, 0, 0, e + "Landing;12;Batumi;", {}},
        {"kind 0 alone", {{0, "unknown", 0}}, 0, 0, e + e, {}},
        {"runway to landing",
         {{21, "Kobuleti", 2}, {12, "Batumi", 7}},
         0,
         0,
         "Runway;21;Kobuleti;Landing;12;Batumi;",
         {}},
        {"first point kind 0",
         {{0, "x", 0}, {12, "Batumi", 7}},
         0,
         0,
         e + "Landing;12;Batumi;",
         {"Ooops: ' - ' in 'BuildTakeOffString'"}},
        {"first point a landing",
         {{3, "A", 7}, {12, "Batumi", 7}},
         0,
         0,
         e + "Landing;12;Batumi;",
         {}},
        {"second point no landing",
         {{21, "Kobuleti", 2}, {0, "AIR", 1}},
         0,
         0,
         "Runway;21;Kobuleti;" + e,
         {}},
        {"three points", {{0, "AIR", 1}, {0, "AIR", 1}, {12, "Batumi", 7}}, 0, 0, e + e, {}},
        {"parking from unknown link unit", {{0, "x", 3}}, 55, 0, "Parking;55;--;" + e, {}},
        {"hot parking from a ship", {{0, "x", 4}}, 77, 0, "Parking, Hot;77;CVN-74;" + e, {}},
        {"parking without link unit", {{21, "Kobuleti", 3}}, 0, 0, "Parking;21;Kobuleti;" + e, {}},
        {"runway from a ship names the ship",
         {{21, "Kobuleti", 2}},
         77,
         0,
         "Runway;77;CVN-74;" + e,
         {}},
        {"ground start", {{0, "TBD", 6}}, 77, 0, "Ground, Hot;0;TBD;" + e, {}},
        {"landing on a link unit",
         {{0, "AIR", 1}, {0, "--", 7}},
         0,
         88,
         "Airborne;0;AIR;Landing;88;\"London;FARP\";",
         {}},
    };
    for (const StartEndCase& c : cases) {
        log.Items().Clear();
        s.logEnabled = false;  // the warnings are written whatever the gate says
        EXPECT_EQ(BuildStartEndString(s, Route(c.points, c.takeOffLink, c.landingLink)).Text(),
                  c.columns)
            << c.what;
        // Among these cases, only a kind-0 first point followed by a landing logs a line.
        EXPECT_EQ(Log(), c.log) << c.what;
    }
}

TEST_F(StartEndTest, HalfBuildersWarnAboutKindsTheyDoNotHandle) {
    TMizGroup g;
    // Each builder given a kind it does not handle returns the empty half and logs an "Ooops" line
    // naming the kind and itself. BuildTakeOffString still takes kind 5 as "Ground" and keeps the
    // negative ID -3.
    EXPECT_EQ(BuildAirborneString(s, {5, "X", 2}).Text(), "..;-;--;");
    EXPECT_EQ(BuildLandingString(s, g, {5, "X", 1}).Text(), "..;-;--;");
    EXPECT_EQ(BuildTakeOffString(s, g, {5, "X", 7}).Text(), "..;-;--;");
    EXPECT_EQ(BuildTakeOffString(s, g, {-3, "X", 5}).Text(), "Ground;-3;X;");
    EXPECT_EQ(Log(), (std::vector<std::string>{"Ooops: Runway in 'BuildAirborneString'",
                                               "Ooops: Airborne in 'BuildLandingString'",
                                               "Ooops: 'Landing' in 'BuildTakeOffString'"}));
}

// Only the first uppercase "TBD" is replaced, and text without the placeholder is returned as it
// was.
TEST_F(StartEndTest, ReplaceFirstCapitalPlaceholderOnly) {
    EXPECT_EQ(ReplaceTBD("Ground;0;TBD;TBD;", "Batumi (1.000 km)"),
              "Ground;0;Batumi (1.000 km);TBD;");
    EXPECT_EQ(ReplaceTBD("Ground;0;tbd;", "**"), "Ground;0;tbd;");
    EXPECT_EQ(ReplaceTBD("Ground;0;TBD;", "**"), "Ground;0;**;");
    EXPECT_EQ(ReplaceAIR("Airborne;0;AIR;", "AIRFIELD"), "Airborne;0;AIRFIELD;");
    EXPECT_EQ(ReplaceAIR("Runway;1;X;", "Y"), "Runway;1;X;");
}

// With no coordinates loaded the result is "**". From (3000, 4000) to Batumi at (0, 0) is 5000 m,
// giving "5.000 km". From (45000, 12345.6), Kobuleti at (50000, 0) lies about 13320 m away and
// Batumi about 46663 m, so Kobuleti is named.
TEST_F(StartEndTest, NearestAirbaseTextOrStarsWithoutCoordinates) {
    EXPECT_EQ(BuildNearestAirbaseString(ab, {0, 0}), "**");
    LoadCoordinates({{"Batumi", {0, 0}}, {"Kobuleti", {50000, 0}}});
    EXPECT_EQ(BuildNearestAirbaseString(ab, {3000, 4000}), "Batumi (5.000 km)");
    EXPECT_EQ(BuildNearestAirbaseString(ab, {45000, 12345.6}), "Kobuleti (13.320 km)");
}

}  // namespace
