/*
 * Checks the rows written for FARP units in static groups and TACAN beacons in vehicle groups.
 * Farp and Beacon set the flag that makes a unit eligible for a row. Statics sets the frequency
 * printed in the COM column, and Vehicles sets the sign, channel and mode that make the TACAN
 * text. Units without the flag give no row but still count in the "u" numbers.
 */
#include "OutputFixture.h"

namespace {

using Row = std::vector<std::string>;

TMizUnit Farp(int id, std::string name, std::string type = "FARP") {
    TMizUnit u = MakeUnit(id, std::move(name), std::move(type));
    u.SetFarp(true);
    return u;
}
TMizUnit Beacon(int id, std::string name) {
    TMizUnit u = MakeUnit(id, std::move(name), "TACAN_beacon");
    u.SetTacan(true);
    return u;
}
TMizGroup Statics(std::string name, std::vector<TMizUnit> units, float mhz) {
    TMizGroup g = MakeGroup(std::move(name), std::move(units));
    g.SetFrequency(mhz);
    return g;
}
TMizGroup Vehicles(std::vector<TMizUnit> units, std::string sign, int channel, std::string mode) {
    TMizGroup g = MakeGroup("Beacons", std::move(units));
    g.SetBeaconSign(std::move(sign));
    g.SetBeaconChannel(channel);
    g.SetBeaconMode(std::move(mode));
    return g;
}

class FarpTacanRowsTest : public OutputTest {};

// Groups holding no FARP give no rows, but they still count in the group number, so Base is
// "g3/3". The unfitted crate and tent make London "u3/4". With ShowAll off, the second FARP row
// blanks columns 2 to 7 but keeps its own type and the group's frequency.
TEST_F(FarpTacanRowsTest, FarpRowsCountOnlyFarpUnits) {
    TMizUnit w1 = MakeUnit(1, "crate", "unknown"), w2 = MakeUnit(2, "tent", "unknown");
    auto rows = WriteOne(
        {{catStatic, Statics("Depot", {w1}, 0)},
         {catStatic, Statics("Nothing", {w2}, 0)},
         {catStatic,
          Statics("Base", {w1, w2, Farp(3, "London"), Farp(4, "Paris", "Single PAD")}, 127.5f)}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"1",      "Norway", "farp", "g3/3", "Base",       "",  "",     "", "",
                            "",       "",       "",     "",     "u3/4",       "3", "FARP", "", "",
                            "London", "",       "",     "",     "127.50 MHz", "",  "",     ""}));
    EXPECT_EQ(Row(rows[1].begin(), rows[1].begin() + 7), (Row{"2", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[1][13], "u4/4");
    EXPECT_EQ(rows[1][15], "Single PAD");
    EXPECT_EQ(rows[1][22], "127.50 MHz");

    // With ShowAll on, the second row repeats country, category and group. Frequency 0 is still
    // printed, here as "0,00 MHz" under the comma separator, whereas a beacon channel of 0 leaves
    // its column blank.
    s.csvLines.Clear();
    DecimalSeparatorGuard comma(',');
    rows = WriteOne({{catStatic, Statics("A", {Farp(5, "X"), Farp(6, "Y")}, 0)}}, true);
    EXPECT_EQ(rows[0][22], "0,00 MHz");
    EXPECT_EQ(Row(rows[1].begin(), rows[1].begin() + 5), (Row{"2", "Norway", "farp", "g1/1", "A"}));
}

// The full detail form belongs to the group's first unit, or to every unit with ShowAll on. A
// beacon behind a truck, or a second beacon, gets the short form when ShowAll is off. Channel 0
// gives empty beacon text. An empty sign or mode is simply left out of "sign - channel mode".
TEST_F(FarpTacanRowsTest, TacanRowsAndTheirBeaconText) {
    struct Case {
        const char* what;
        TMizGroup group;
        bool all;
        std::vector<Row> details;  // columns 14 to 26 of every row
    };
    // These four columns sit between the name and the TACAN text and read ".." in the full form.
    const Row dots = {"..", "..", "..", ".."};
    auto first = [&](std::string unit, std::string name, std::string beacon) {
        Row r = {unit, "0", "TACAN_beacon", "", "", name};
        r.insert(r.end(), dots.begin(), dots.end());
        r.insert(r.end(), {beacon, "", ""});
        return r;
    };
    auto shortForm = [](std::string unit, std::string name) {
        return Row{unit, "0", "TACAN_beacon", "", "", name, "", "", "", "", "", "", ""};
    };
    TMizUnit truck = MakeUnit(9, "truck", "unknown");
    Case cases[] = {
        {"one beacon",
         Vehicles({Beacon(0, "B")}, "ABC", 31, "X"),
         false,
         {first("u1/1", "B", "ABC - 31X")}},
        {"channel 0", Vehicles({Beacon(0, "B")}, "ABC", 0, "X"), false, {first("u1/1", "B", "")}},
        {"empty sign",
         Vehicles({Beacon(0, "B")}, "", 5, "Y"),
         false,
         {first("u1/1", "B", " - 5Y")}},
        {"empty mode",
         Vehicles({Beacon(0, "B")}, "ABC", 5, ""),
         false,
         {first("u1/1", "B", "ABC - 5")}},
        {"behind a truck",
         Vehicles({truck, Beacon(0, "B")}, "ABC", 31, "X"),
         false,
         {shortForm("u2/2", "B")}},
        {"behind a truck, all",
         Vehicles({truck, Beacon(0, "B")}, "ABC", 31, "X"),
         true,
         {first("u2/2", "B", "ABC - 31X")}},
        {"two beacons",
         Vehicles({Beacon(0, "B1"), Beacon(0, "B2")}, "ABC", 31, "X"),
         false,
         {first("u1/2", "B1", "ABC - 31X"), shortForm("u2/2", "B2")}},
        {"two beacons, all",
         Vehicles({Beacon(0, "B1"), Beacon(0, "B2")}, "ABC", 31, "X"),
         true,
         {first("u1/2", "B1", "ABC - 31X"), first("u2/2", "B2", "ABC - 31X")}},
        {"no beacon", Vehicles({truck}, "ABC", 31, "X"), false, {}},
    };
    for (Case& c : cases) {
        s.csvLines.Clear();
        auto rows = WriteOne({{catVehicle, c.group}}, c.all);
        ASSERT_EQ(rows.size(), c.details.size()) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 26u) << c.what;
            EXPECT_EQ(Row(rows[i].begin() + 13, rows[i].end()), c.details[i]) << c.what;
            // The category reads "tacan" on the first row written for a group, even when that row
            // uses the short form, and on every row with ShowAll on.
            EXPECT_EQ(rows[i][2], i == 0 || c.all ? "tacan" : "") << c.what;
        }
    }
}

}  // namespace
