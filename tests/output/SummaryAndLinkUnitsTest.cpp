/*
 * Checks three outputs. PrintCoalitionSummary logs countries with their unit counts by category.
 * CollectLinkUnits gathers ships and FARPs by unit ID across coalitions, and PrintLinkUnitsTable
 * logs them as a table. WriteRequiredModules writes its CSV block.
 */
#include "OutputFixture.h"

namespace {

class SummaryTest : public OutputTest {};

// "Nobody" has no groups and is left out, so the coalition has 2 countries. "Ghosts" counts with 0
// units. The groupless ships group adds to USA's 3 groups but gets no category line.
TEST_F(SummaryTest, CountriesWithGroupsAndTheirUnitsByCategory) {
    TMizCoalition c;
    c.SetKey("blue");
    AddCountry(c, "Nobody", {});
    std::vector<TMizUnit> six(6, MakeUnit(1, "v", "Hummer"));
    AddCountry(c, "USA",
               {{catVehicle, MakeGroup("V", six)},
                {catPlane, MakeGroup("P", {MakeUnit(2, "p", "F-18"), MakeUnit(3, "p", "F-18")})},
                {catShip, MakeGroup("empty ships", {})}});
    AddCountry(c, "Ghosts", {{catStatic, MakeGroup("none", {})}});
    PrintCoalitionSummary(s, c);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         std::string(65, '-'),
                         "Coalition blue has 2 countries",
                         "  USA has 3 groups with 8 units in total",
                         "   - airplanes   = 2",
                         "   - vehicles    = 6",
                         "  Ghosts has 1 groups with 0 units in total",
                     }));

    // A coalition whose only country has no groups logs nothing at all. With logEnabled false,
    // even a full coalition logs nothing.
    log.Items().Clear();
    TMizCoalition empty;
    AddCountry(empty, "A", {});
    PrintCoalitionSummary(s, empty);
    s.logEnabled = false;
    PrintCoalitionSummary(s, c);
    EXPECT_EQ(log.Items().Count(), 0);
}

// The warehouse and the plane are not collected. For ID 5 the ship is kept over the FARP added
// before it. For 70001 the blue ship, collected first, is kept over the red FARP.
TEST_F(SummaryTest, LinkUnitsHoldShipsAndFarpsFirstEntryWins) {
    TMizUnit farp = MakeUnit(120, "London", "FARP");
    farp.SetFarp(true);
    farp.SetSitePos({10, 20});
    TMizUnit sameIdFarp = MakeUnit(5, "FARP five", "FARP");
    sameIdFarp.SetFarp(true);
    TMizCoalition blue, red;
    AddCountry(blue, "USA",
               {{catStatic, MakeGroup("S", {sameIdFarp, farp, MakeUnit(7, "warehouse", "x")})},
                {catShip,
                 MakeGroup("Sh", {MakeUnit(5, "Ship five", "CVN"), MakeUnit(70001, "Far", "LHA")})},
                {catPlane, MakeGroup("P", {MakeUnit(8, "plane", "F-16")})}});
    TMizUnit redFarp = MakeUnit(70001, "Red farp", "FARP");
    redFarp.SetFarp(true);
    AddCountry(red, "Russia", {{catStatic, MakeGroup("R", {redFarp})}});
    CollectLinkUnits(s, blue);
    CollectLinkUnits(s, red);
    ASSERT_EQ(s.linkUnits.size(), 3u);
    EXPECT_EQ(s.linkUnits.at(5).Name, "Ship five");
    EXPECT_EQ(s.linkUnits.at(70001).Name, "Far");
    EXPECT_EQ(s.linkUnits.at(120).X, 10);
    EXPECT_EQ(s.linkUnits.at(120).Y, 20);

    // IDs are listed in ascending order, right-aligned to five characters, between rules of 37
    // dashes, and the table ends with an empty line.
    PrintLinkUnitsTable(s);
    const std::string h(37, '-');
    EXPECT_EQ(Log(), (std::vector<std::string>{h, " ID   | Link Unit", h, "    5 | Ship five",
                                               "  120 | London", "70001 | Far", h, ""}));
    log.Items().Clear();
    s.linkUnits.clear();
    PrintLinkUnitsTable(s);
    // With an empty map the header and both rules are still logged.
    EXPECT_EQ(Log(), (std::vector<std::string>{h, " ID   | Link Unit", h, h, ""}));
}

TEST_F(SummaryTest, RequiredModulesBlock) {
    TStringList modules;
    // An empty module list writes no lines. A filled one gets a title line and rows numbered from
    // 1, and a name holding ";" is quoted.
    WriteRequiredModules(s, modules);
    EXPECT_EQ(s.csvLines.Count(), 0);
    modules.Add("F-16C_50");
    modules.Add("Supercarrier");
    modules.Add("Odd;module");
    WriteRequiredModules(s, modules);
    EXPECT_EQ(Csv(), (std::vector<std::string>{"Required Modules:", "1;F-16C_50;",
                                               "2;Supercarrier;", "3;\"Odd;module\";"}));
    EXPECT_EQ(log.Items().Count(), 0);
}

}  // namespace
