/*
 * Checks the rows WriteGroupDetails writes for ship groups. With ShowAll off, only the first row
 * of a group carries the category, the "undefined" column, the beacon, the ICLS and the heading.
 * With ShowAll on, every row repeats them along with the country and the group name.
 */
#include "OutputFixture.h"

namespace {

using Row = std::vector<std::string>;

// The unit columns from index 13 on, so u1/3 sits at 13, the COM at 22 and the heading at 25 of
// the 26 fields.
Row Tail(const Row& r) {
    return Row(r.begin() + 13, r.end());
}

// The mhz value is written to the COM column with two decimals, and the heading to the last column
// rounded to whole degrees, so 359.6 shows as "360 °".
TMizUnit Ship(int id, std::string name, float mhz, float heading) {
    TMizUnit u = MakeUnit(id, std::move(name), "CVN_71");
    u.SetLivery("default");
    u.SetSkill("Excellent");
    u.SetFrequency(mhz);
    u.SetHeading(heading);
    return u;
}

class ShipRowsTest : public OutputTest {};

TEST_F(ShipRowsTest, BeaconAndIclsOnFirstRowsOnlyUnlessShowAll) {
    TMizGroup carrier = MakeGroup("CSG", {Ship(1, "Roosevelt", 127.5f, 90.0f),
                                          Ship(2, "Escort", 251, 0), Ship(3, "Oiler", 0, 359.6f)});
    carrier.SetBeaconName("BCN");
    carrier.SetBeaconChannel(74);
    carrier.SetBeaconMode("X");
    carrier.SetIclsName("ICLS");
    carrier.SetIclsChannel(11);
    TMizGroup lone = MakeGroup("Lone", {Ship(4, "Patrol", 0, 0)});

    auto rows = WriteOne({{catShip, carrier}, {catShip, lone}}, false);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Row(rows[0].begin() + 2, rows[0].begin() + 13),
              (Row{"ship", "g1/2", "CSG", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Tail(rows[0]),
              (Row{"u1/3", "1", "CVN_71", "", "", "Roosevelt", "default", "undefined", "Excellent",
                   "127.50 MHz", "BCN - 74X", "ICLS - 11", "90 \u00B0"}));
    // Without ShowAll, later rows keep their own ID, name, skill and COM, but the "undefined",
    // beacon, ICLS and heading columns stay empty.
    EXPECT_EQ(Tail(rows[1]), (Row{"u2/3", "2", "CVN_71", "", "", "Escort", "default", "",
                                  "Excellent", "251.00 MHz", "", "", ""}));
    EXPECT_EQ(rows[1][2], "");
    EXPECT_EQ(rows[3][3], "g2/2");
    // No beacon or ICLS task: " - 0" in both columns.
    EXPECT_EQ(Row(rows[3].begin() + 23, rows[3].end()), (Row{" - 0", " - 0", "0 \u00B0"}));
    // The raw line holds the degree sign as the UTF-8 bytes C2 B0, directly followed by the ";"
    // that closes the field.
    EXPECT_NE(std::string(s.csvLines[2]).find(" \xC2\xB0;"), std::string::npos);

    // Rows() reads from index 2 on, so the first write's lines must go before the second write.
    s.csvLines.Clear();
    rows = WriteOne({{catShip, carrier}, {catShip, lone}}, true);
    EXPECT_EQ(rows[1][1], "Norway");
    EXPECT_EQ(rows[1][4], "CSG");
    EXPECT_EQ(Tail(rows[2]),
              (Row{"u3/3", "3", "CVN_71", "", "", "Oiler", "default", "undefined", "Excellent",
                   "0.00 MHz", "BCN - 74X", "ICLS - 11", "360 \u00B0"}));
}

TEST_F(ShipRowsTest, CommaDecimalSeparator) {
    // 127.5 becomes "127,50 MHz" and 45.4 rounds to "45 °".
    DecimalSeparatorGuard comma(',');
    auto rows = WriteOne({{catShip, MakeGroup("G", {Ship(1, "A", 127.5f, 45.4f)})}});
    EXPECT_EQ(rows[0][22], "127,50 MHz");
    EXPECT_EQ(rows[0][25], "45 \u00B0");
}

}  // namespace
