/*
 * Tests WriteGroupDetails, which writes one coalition as a "Coalition:;'key'" line, the 26-column
 * header and one numbered row per eligible unit, along with an outline of countries and groups in
 * the log. WriteNorway puts Sweden's four plane units first, so Norway's rows start at count 5.
 * Its Alpha group is hidden and its Bravo group is set for late activation. The count restarts
 * with each call, and the ShowAll checkbox decides whether country and group columns repeat on
 * later rows.
 */
#include "OutputFixture.h"

namespace {

// The final ";" closes the 26th name and adds no field, as the split check in the counters test
// confirms.
const std::string kHeader =
    "Count;Country;Category;Group;Name;Hidden (No);Late (No);Start;AFB;Airbase (nearest);End;"
    "AFB;Airbase;Unit;ID;Type;NVG;Parking;Name;Skin;Callsign;Skill;COM;TACAN;ICLS;1st Heading;";

// Count, Country, Category, Group, Name, Hidden and Late.
std::vector<std::string> First7(const std::vector<std::string>& row) {
    return std::vector<std::string>(row.begin(), row.begin() + 7);
}

class GroupDetailsTest : public OutputTest {
  protected:
    // Norway in position 2 after a country whose four plane units take rows 1 to 4.
    void WriteNorway(bool all) {
        TMizCoalition c;
        c.SetKey("red");
        TMizGroup alpha =
            MakeGroup("Alpha", {MakeUnit(1, "a1", "F-16"), MakeUnit(2, "a2", "F-16")});
        alpha.SetHidden(true);
        TMizGroup bravo = MakeGroup("Bravo", {MakeUnit(3, "b1", "F-16")});
        bravo.SetLateActivation(true);
        AddCountry(c, "Sweden",
                   {{catPlane, MakeGroup("S", {MakeUnit(10, "s", "J"), MakeUnit(11, "s", "J"),
                                               MakeUnit(12, "s", "J"), MakeUnit(13, "s", "J")})}});
        AddCountry(c, "Norway", {{catPlane, alpha}, {catPlane, bravo}});
        showAll.SetChecked(all);
        WriteGroupDetails(s, ab, c);
    }
};

// Neither a coalition without countries nor one whose countries have no groups writes anything,
// not even the coalition line, the header or a log line.
TEST_F(GroupDetailsTest, NoBlockForCoalitionWithoutGroups) {
    TMizCoalition none;
    none.SetKey("blue");
    WriteGroupDetails(s, ab, none);
    TMizCoalition empty;
    empty.SetKey("red");
    AddCountry(empty, "A", {});
    AddCountry(empty, "B", {});
    WriteGroupDetails(s, ab, empty);
    EXPECT_EQ(s.csvLines.Count(), 0);
    EXPECT_EQ(log.Items().Count(), 0);
}

// The 9 lines are the coalition line, the header and 7 rows: 4 for Sweden, 2 for Alpha and 1 for
// Bravo. With ShowAll off, Alpha's second row is blank after the count. Bravo shows its category
// and group but not the country again.
TEST_F(GroupDetailsTest, CoalitionLineHeaderAndCountersWithShowAllOff) {
    WriteNorway(false);
    auto csv = Csv();
    ASSERT_EQ(csv.size(), 9u);
    EXPECT_EQ(csv[0], "Coalition:;'red'");
    EXPECT_EQ(csv[1], kHeader);
    EXPECT_EQ(SplitCsv(kHeader).size(), 26u);
    auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 26u) << csv[i + 2];
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(First7(rows[4]), (V{"5", "Norway", "airplane", "g1/2", "Alpha", "Hidden", ""}));
    EXPECT_EQ(First7(rows[5]), (V{"6", "", "", "", "", "", ""}));
    EXPECT_EQ(First7(rows[6]), (V{"7", "", "airplane", "g2/2", "Bravo", "", "Late"}));
}

// With ShowAll on, each row names the country and the group, so rows 6 and 7 show Norway again.
TEST_F(GroupDetailsTest, ShowAllRepeatsCountryAndGroupColumns) {
    WriteNorway(true);
    auto rows = Rows();
    using V = std::vector<std::string>;
    EXPECT_EQ(First7(rows[5]), (V{"6", "Norway", "airplane", "g1/2", "Alpha", "Hidden", ""}));
    EXPECT_EQ(First7(rows[6]), (V{"7", "Norway", "airplane", "g2/2", "Bravo", "", "Late"}));
}

// Countries without groups are left out of the log, yet they keep their place in the numbering, so
// UK is country 3. For each country, the group counts come first in airplane, ship, static and
// vehicle order, and then one line per group. Airplane and ship lines name the unit type, or
// "unknown" when the group has no units.
TEST_F(GroupDetailsTest, OutlineSkipsCountriesWithoutGroupsAndNamesEveryGroup) {
    TMizCoalition c;
    c.SetKey("blue");
    AddCountry(c, "USA", {{catPlane, MakeGroup("P", {MakeUnit(1, "p", "F-15C")}, 7)}});
    AddCountry(c, "Empty", {});
    TMizGroup farps = MakeGroup("Statics", {MakeUnit(5, "w", "warehouse")}, 3);
    AddCountry(c, "UK",
               {{catShip, MakeGroup("Navy", {}, 2)},
                {catPlane, MakeGroup("Lonely", {}, 4)},
                {catStatic, farps},
                {catVehicle, MakeGroup("Trucks", {}, 9)}});
    WriteGroupDetails(s, ab, c);
    std::vector<std::string> expected = {
        std::string(47, '-'),
        "Coalition: 'blue'",
        std::string(47, '-'),
        ">> country 1 - USA",
        ">> 1 airplane group(s)",
        ">> airplane group 1 named 'P' - index [7] - has 1 F-15C unit(s)",
        std::string(47, '-'),
        ">> country 3 - UK",
        ">> 1 airplane group(s)",
        ">> 1 ship group(s)",
        ">> 1 static group(s)",
        ">> 1 vehicle group(s)",
        ">> airplane group 1 named 'Lonely' - index [4] - has 0 unknown unit(s)",
        ">> ship group 1 named 'Navy' - index [2] - has 0 unknown unit(s)",
        ">> static group 1 named 'Statics' - index [3] - has 1 unit(s)",
        ">> vehicle group 1 named 'Trucks' - index [9] - has 0 unit(s)",
        std::string(47, '-'),
    };
    EXPECT_EQ(Log(), expected);
    // Only the plane unit gives a row; the next coalition restarts the counter.
    EXPECT_EQ(s.csvLines.Count(), 3);
    WriteGroupDetails(s, ab, c);
    EXPECT_EQ(SplitCsv(s.csvLines[5])[0], "1");
}

// logEnabled gates only the log: the CSV from a run with the log off matches the one from a run
// with it on.
TEST_F(GroupDetailsTest, LogGateLeavesCsvUnchanged) {
    WriteNorway(false);
    auto withLog = Csv();
    s.csvLines.Clear();
    log.Items().Clear();
    s.logEnabled = false;
    WriteNorway(false);
    EXPECT_EQ(Csv(), withLog);
    EXPECT_EQ(log.Items().Count(), 0);
}

TEST_F(GroupDetailsTest, CategoriesComeInPlaneHelicopterShipStaticVehicleOrder) {
    TMizUnit farp = MakeUnit(40, "Farp", "FARP");
    farp.SetFarp(true);
    TMizUnit tacan = MakeUnit(50, "Bcn", "TACAN_beacon");
    tacan.SetTacan(true);
    // The groups are given in reverse order, yet the rows come out in plane, helicopter, ship,
    // FARP and TACAN order, and with ShowAll off only the first row names the country.
    auto rows = WriteOne({{catVehicle, MakeGroup("V", {tacan})},
                          {catStatic, MakeGroup("S", {farp})},
                          {catShip, MakeGroup("Sh", {MakeUnit(30, "ship", "CVN")})},
                          {catHelicopter, MakeGroup("H", {MakeUnit(20, "h", "UH-1H")})},
                          {catPlane, MakeGroup("P", {MakeUnit(10, "p", "A-10C")})}});
    std::vector<std::string> categories;
    for (auto& r : rows)
        categories.push_back(r[2]);
    EXPECT_EQ(categories,
              (std::vector<std::string>{"airplane", "helicopter", "ship", "farp", "tacan"}));
    EXPECT_EQ(rows[0][1], "Norway");
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][1], "");
}

// A ";" or a leading quote in a name must not shift the columns.
TEST_F(GroupDetailsTest, NamesWithSeparatorsOrQuotesAreQuoted) {
    // A field holding ";" or starting with a quote is wrapped in quotes, with each inner quote
    // doubled: Pilot; "Ace" becomes "Pilot; ""Ace""".
    TMizUnit u = MakeUnit(1, "Pilot; \"Ace\"", "F-16");
    u.SetLivery("\"quoted\" skin");
    TMizGroup g = MakeGroup("Group;1", {u});
    TMizCoalition c;
    c.SetKey("blue");
    AddCountry(c, "Land;of;semicolons", {{catPlane, g}});
    WriteGroupDetails(s, ab, c);
    std::string line(s.csvLines[2]);
    EXPECT_NE(line.find(";\"Land;of;semicolons\";"), std::string::npos) << line;
    EXPECT_NE(line.find(";\"Pilot; \"\"Ace\"\"\";"), std::string::npos) << line;
    EXPECT_NE(line.find(";\"\"\"quoted\"\" skin\";"), std::string::npos) << line;
    auto row = SplitCsv(line);
    ASSERT_EQ(row.size(), 26u);
    EXPECT_EQ(row[1], "Land;of;semicolons");
    EXPECT_EQ(row[4], "Group;1");
    EXPECT_EQ(row[18], "Pilot; \"Ace\"");
    EXPECT_EQ(row[19], "\"quoted\" skin");
    // A quote inside a field that does not begin with one stays as it is.
    EXPECT_EQ(CsvField("a \"b\""), "a \"b\"");
}

// Groups reach the writer with every unit the mission gives them.
TEST_F(GroupDetailsTest, EveryUnitOfALargeGroupGetsARow) {
    // All six units of one group get rows, and the last is numbered "u6/6".
    std::vector<TMizUnit> units;
    for (int i = 1; i <= 6; ++i)
        units.push_back(MakeUnit(i, "ship", "LHA"));
    auto rows = WriteOne({{catShip, MakeGroup("Fleet", units)}});
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5][13], "u6/6");
}

}  // namespace
