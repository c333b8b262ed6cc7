// A whole ship group: TACAN and ICLS tasks in its route and more than four ships.
#include <cmath>

#include "GroupParsers.h"
#include "ParserFixture.h"

namespace {

// The unit id is 100 + n, so each ship's id differs. The heading goes in as text, so the test can
// check that it is logged exactly as written.
std::string ShipEntry(int n, const std::string& type, const std::string& heading) {
    std::string i = std::to_string(n);
    return "            [" + i +
           "] = \n            {\n"
           "                [\"type\"] = \"" +
           type +
           "\",\n"
           "                [\"unitId\"] = " +
           std::to_string(100 + n) +
           ",\n"
           "                [\"skill\"] = \"Average\",\n"
           "                [\"y\"] = 250000,\n"
           "                [\"x\"] = -350000,\n"
           "                [\"name\"] = \"Ship " +
           i +
           "\",\n"
           "                [\"heading\"] = " +
           heading +
           ",\n"
           "                [\"frequency\"] = 127500000,\n"
           "            }, -- end of [" +
           i + "]\n";
}

// The route's single waypoint holds a ComboTask with an ActivateBeacon and an ActivateICLS action.
// Both tables close before the units table, which holds six ships.
std::string CarrierGroup() {
    std::string text = R"(    [1] = 
    {
        ["visible"] = false,
        ["tasks"] = 
        {
        }, -- end of ["tasks"]
        ["route"] = 
        {
            ["points"] = 
            {
                [1] = 
                {
                    ["alt"] = 0,
                    ["task"] = 
                    {
                        ["id"] = "ComboTask",
                        ["params"] = 
                        {
                            ["tasks"] = 
                            {
                                [1] = 
                                {
                                    ["params"] = 
                                    {
                                        ["action"] = 
                                        {
                                            ["id"] = "ActivateBeacon",
                                            ["params"] = 
                                            {
                                                ["type"] = 4,
                                                ["frequency"] = 1161000000,
                                                ["callsign"] = "CVN",
                                                ["modeChannel"] = "X",
                                                ["channel"] = 71,
                                                ["name"] = "Stennis",
                                            }, -- end of ["params"]
                                        }, -- end of ["action"]
                                    }, -- end of ["params"]
                                }, -- end of [1]
                                [2] = 
                                {
                                    ["params"] = 
                                    {
                                        ["action"] = 
                                        {
                                            ["id"] = "ActivateICLS",
                                            ["params"] = 
                                            {
                                                ["type"] = 131584,
                                                ["channel"] = 11,
                                                ["name"] = "ICLS Stennis",
                                            }, -- end of ["params"]
                                        }, -- end of ["action"]
                                    }, -- end of ["params"]
                                }, -- end of [2]
                            }, -- end of ["tasks"]
                        }, -- end of ["params"]
                    }, -- end of ["task"]
                    ["name"] = "Waypoint",
                }, -- end of [1]
            }, -- end of ["points"]
        }, -- end of ["route"]
        ["hidden"] = false,
        ["lateActivation"] = true,
        ["units"] = 
        {
)";
    // Headings are in radians: 1.5707963267949 is about pi/2.
    text += ShipEntry(1, "Stennis", "1.5707963267949");
    text += ShipEntry(2, "USS_Arleigh_Burke_IIa", "0");
    text += ShipEntry(3, "USS_Arleigh_Burke_IIa", "-0.5");
    text += ShipEntry(4, "USS_Arleigh_Burke_IIa", "0");
    text += ShipEntry(5, "PERRY", "0");
    text += ShipEntry(6, "PERRY", "0");
    text += R"(        }, -- end of ["units"]
        ["name"] = "Carrier group",
    }, -- end of [1]
)";
    return text;
}

class ShipGroupTest : public ParserTest {};

TEST_F(ShipGroupTest, ReadsTasksAndEveryShip) {
    Load(CarrierGroup());

    // Passes the group's own end marker. The ships' end lines read the same text, "}, -- end of
    // [1]", but at a deeper indent.
    TMizGroup g = ParseShipGroup(s, ab, 1, "}, -- end of [1]", catShip, 5);

    // The needle begins with four blanks, so LineOf wants it at the start of a line. Ship [1]'s
    // end line holds the same text only after twelve blanks, so it is skipped.
    EXPECT_EQ(s.lineIndex + 1, LineOf("    }, -- end of [1]"));
    EXPECT_EQ(g.GetName(), "Carrier group");
    EXPECT_FALSE(g.IsHidden());
    EXPECT_TRUE(g.IsLateActivation());
    EXPECT_EQ(g.GetBeaconName(), "Stennis");
    EXPECT_EQ(g.GetBeaconSign(), "CVN");
    EXPECT_EQ(g.GetBeaconChannel(), 71);
    EXPECT_EQ(g.GetBeaconMode(), "X");
    EXPECT_EQ(g.GetIclsName(), "ICLS Stennis");
    EXPECT_EQ(g.GetIclsChannel(), 11);
    // The single waypoint gives no route point. The beacon's 1161000000 frequency does not become
    // the group frequency, which stays 0.
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_EQ(g.GetFrequency(), 0.0f);
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 0);
    EXPECT_EQ(g.GetLandingLinkUnit(), 0);

    // Every ship is kept, not only the first four.
    ASSERT_EQ(g.GetUnitCount(), 6);
    for (int i = 1; i <= 6; ++i) {
        const TMizUnit& u = g.UnitRef(i);
        EXPECT_EQ(u.GetCategory(), catShip);
        EXPECT_EQ(u.GetUnitId(), 100 + i);
        EXPECT_EQ(u.GetName(), "Ship " + std::to_string(i));
        EXPECT_EQ(u.GetSkill(), "Average");
        // The frequency line's 127500000 is kept as 127.5, while the log below shows the raw
        // '127500000'.
        EXPECT_FLOAT_EQ(u.GetFrequency(), 127.5f);
        EXPECT_EQ(u.GetLivery(), "none");
        EXPECT_EQ(u.GetCallsign(), "undefined");
        // The entries have x and y lines, yet both positions stay (0, 0).
        EXPECT_EQ(u.GetSitePos(), (Coord{0, 0}));
        EXPECT_EQ(u.GetStartPos(), (Coord{0, 0}));
    }
    EXPECT_EQ(g.UnitRef(1).GetType(), "Stennis");
    EXPECT_EQ(g.UnitRef(6).GetType(), "PERRY");
    // Radians become degrees: 1.5707963267949 × 180/pi ≈ 90, and -0.5 × 57.29578 ≈ -28.64789.
    EXPECT_NEAR(g.UnitRef(1).GetHeading(), 90.0f, 1e-4);
    EXPECT_EQ(g.UnitRef(2).GetHeading(), 0.0f);
    EXPECT_NEAR(g.UnitRef(3).GetHeading(), -28.64789f, 1e-4);

    // The beacon action logs only its sign; the ICLS action adds no log line.
    std::vector<std::string> expected = {"_BeaconSign = CVN"};
    const char* types[] = {"Stennis",
                           "USS_Arleigh_Burke_IIa",
                           "USS_Arleigh_Burke_IIa",
                           "USS_Arleigh_Burke_IIa",
                           "PERRY",
                           "PERRY"};
    const char* headings[] = {"1.5707963267949", "0", "-0.5", "0", "0", "0"};
    for (int i = 1; i <= 6; ++i) {
        std::string n = std::to_string(i);
        // The needle's twelve leading blanks make it match the ship header [n]. The route's
        // waypoint header [1] stands after sixteen blanks and does not match.
        expected.push_back("ship [" + n + "] found at line " + At("            [" + n + "] = "));
        expected.push_back("the ship's type is         = '" + std::string(types[i - 1]) + "'");
        // The ID is logged twice: once as the text read and once as the parsed number.
        expected.push_back("the ship's ID              = '" + std::to_string(100 + i) + "' (" +
                           std::to_string(100 + i) + ")");
        expected.push_back("the ship's skill is        = 'Average'");
        expected.push_back("the ship's name            = 'Ship " + n + "'");
        expected.push_back("the ship's heading is      = '" + std::string(headings[i - 1]) + "'");
        expected.push_back("the ship's frequency is    = '127500000'");
        expected.push_back("'end-of-ship [" + n + "]' detected at line " +
                           At("            }, -- end of [" + n + "]"));
    }
    // The group name line comes after the units table, so it is logged last.
    expected.push_back(">>>> 'name' of the ship group: 'Carrier group' (at line " +
                       At("[\"name\"] = \"Carrier group\"") + ")");
    EXPECT_EQ(Log(), expected);
}

// A later beacon action overwrites what it holds; a key it lacks keeps the earlier value.
TEST_F(ShipGroupTest, LaterBeaconActionOverwritesWhatItHolds) {
    // A third task carrying a second ActivateBeacon with no name line.
    const std::string second = R"(                                [3] = 
                                {
                                    ["params"] = 
                                    {
                                        ["action"] = 
                                        {
                                            ["id"] = "ActivateBeacon",
                                            ["params"] = 
                                            {
                                                ["callsign"] = "CVX",
                                                ["modeChannel"] = "Y",
                                                ["channel"] = 72,
                                            }, -- end of ["params"]
                                        }, -- end of ["action"]
                                    }, -- end of ["params"]
                                }, -- end of [3]
)";
    std::string text = CarrierGroup();
    // The anchor's twenty-eight blanks match only the inner tasks table's end line, not the
    // group's own tasks end line, so the insert lands after task [2].
    const std::string anchor = "                            }, -- end of [\"tasks\"]\n";
    text.insert(text.find(anchor), second);
    Load(text);

    TMizGroup g = ParseShipGroup(s, ab, 1, "}, -- end of [1]", catShip, 5);

    EXPECT_EQ(g.GetBeaconName(), "Stennis");
    EXPECT_EQ(g.GetBeaconSign(), "CVX");
    EXPECT_EQ(g.GetBeaconChannel(), 72);
    EXPECT_EQ(g.GetBeaconMode(), "Y");
    EXPECT_EQ(g.GetIclsName(), "ICLS Stennis");
    EXPECT_EQ(g.GetIclsChannel(), 11);
    const std::vector<std::string> log = Log();
    // Each beacon action logs its own sign, in route order.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "_BeaconSign = CVN");
    EXPECT_EQ(log[1], "_BeaconSign = CVX");
}

}  // namespace
