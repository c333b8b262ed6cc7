/*
 * Checks the columns that the group writer gives for plane and helicopter units: start, landing,
 * nearest airbase, per-unit details, frequency and TACAN text. Pilot and Flight build a fixed
 * F-16C_50 unit and a 251 MHz group from route points given as number, airbase name and a kind
 * value. Going by the expected rows, kind 2 reads "Runway", 3 "Parking", 5 "Ground", 1 "Airborne"
 * and 7 "Landing". WriteOne returns the split rows of one write; each test clears s.csvLines
 * between writes so that only the new rows are read.
 */
#include "OutputFixture.h"

namespace {

using Row = std::vector<std::string>;

// Gives the half-open column range [from, to), so Cols(r, 7, 26) covers Start through 1st Heading.
Row Cols(const Row& r, size_t from, size_t to) {
    return Row(r.begin() + from, r.begin() + to);
}

class AircraftRowsTest : public OutputTest {
  protected:
    // Livery, callsign and skill are fixed so that whole column ranges can be compared. The start
    // position is used only when a nearest airbase is looked up.
    TMizUnit Pilot(int id, std::string name, Coord pos = {}) {
        TMizUnit u = MakeUnit(id, std::move(name), "F-16C_50");
        u.SetStartPos(pos);
        u.SetLivery("viper");
        u.SetCallsign("Enfield11");
        u.SetSkill("High");
        return u;
    }
    // Points are added in order: the first is read as the take-off and the second as the landing.
    TMizGroup Flight(std::vector<TMizRoutePoint> points, std::vector<TMizUnit> units) {
        TMizGroup g = MakeGroup("Viper", std::move(units));
        for (auto& p : points)
            g.AddPoint(p);
        g.SetFrequency(251);
        return g;
    }
};

// With ShowAll off, the second unit blanks the group's route and type columns but keeps its own
// NVG, quoted parking and name. With ShowAll on, every row repeats them. A unit with no parking
// shows "-". The TACAN text "VPR - 72Y" is built as sign, " - ", channel and mode, and it appears
// on the third row in both modes.
TEST_F(AircraftRowsTest, RunwayStartThreeUnitsShowAllOffAndOn) {
    TMizUnit a = Pilot(1, "Lead"), b = Pilot(2, "Two"), c = Pilot(3, "Three");
    b.SetNvg(true);
    b.SetParking("12");
    TMizGroup g = Flight({{21, "Kobuleti", 2}, {12, "Batumi", 7}}, {a, b, c});
    g.SetBeaconChannel(72);
    g.SetBeaconSign("VPR");
    g.SetBeaconMode("Y");
    for (bool all : {false, true}) {
        s.csvLines.Clear();
        auto rows = WriteOne({{catPlane, g}}, all);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(
            Cols(rows[0], 7, 26),
            (Row{"Runway", "21", "Kobuleti", "Landing", "12", "Batumi", "u1/3", "1", "F-16C_50", "",
                 "-", "Lead", "viper", "Enfield11", "High", "251.00 MHz", "VPR - 72Y", "", ""}));
        Row second = all ? Row{"Runway", "21", "Kobuleti", "Landing", "12",   "Batumi",
                               "u2/3",   "2",  "F-16C_50", "NVG",     "'12'", "Two"}
                         : Row{"", "", "", "", "", "", "u2/3", "2", "", "NVG", "'12'", "Two"};
        EXPECT_EQ(Cols(rows[1], 7, 19), second) << all;
        EXPECT_EQ(rows[2][13], "u3/3");
        EXPECT_EQ(rows[2][23], "VPR - 72Y");
        for (auto& r : rows)
            EXPECT_EQ(r.size(), 26u);
    }
}

// The nearest airbase is shown with its distance in km to three decimals. The unit at (0, 2000) is
// 2 km from Batumi, and the one at (99000, 0) is 1 km from Senaki. With only one route point, the
// end columns read "..", "-" and "--".
TEST_F(AircraftRowsTest, GroundStartShowsEachUnitsNearestAirbase) {
    LoadCoordinates({{"Batumi", {0, 0}}, {"Senaki", {100000, 0}}});
    TMizGroup g = Flight({{0, "TBD", 5}}, {Pilot(1, "a", {0, 2000}), Pilot(2, "b", {99000, 0})});
    for (bool all : {true, false}) {
        s.csvLines.Clear();
        auto rows = WriteOne({{catHelicopter, g}}, all);
        EXPECT_EQ(Cols(rows[0], 7, 13), (Row{"Ground", "0", "Batumi (2.000 km)", "..", "-", "--"}));
        EXPECT_EQ(rows[1][9], all ? "Senaki (1.000 km)" : "");
        EXPECT_EQ(rows[0][23], "");  // helicopters show no TACAN
    }
}

// With no airbase coordinates loaded, an airborne start shows "**". After Nellis is loaded at the
// origin, the unit at (10, 10) lies sqrt(200) ≈ 14.1 m away, which prints as "0.014 km".
TEST_F(AircraftRowsTest, AirborneStartAndMissingCoordinates) {
    TMizGroup g = Flight({{0, "AIR", 1}}, {Pilot(1, "a", {10, 10})});
    auto rows = WriteOne({{catPlane, g}});
    EXPECT_EQ(Cols(rows[0], 7, 10), (Row{"Airborne", "0", "**"}));
    s.csvLines.Clear();
    LoadCoordinates({{"Nellis", {0, 0}}});
    rows = WriteOne({{catPlane, g}});
    EXPECT_EQ(rows[0][9], "Nellis (0.014 km)");
}

// A landing name with the placeholder letters is never overwritten, and a nearest airbase
// whose name holds "AIR" does not bring the "TBD" back.
TEST_F(AircraftRowsTest, PlaceholdersAreReplacedInTheStartColumnsOnly) {
    LoadCoordinates({{"AIRPORT NORTH", {0, 0}}});
    TMizGroup runway = Flight({{21, "Kobuleti", 2}, {4, "AIRFIELD TBD", 7}}, {Pilot(1, "a")});
    auto rows = WriteOne({{catPlane, runway}});
    EXPECT_EQ(Cols(rows[0], 7, 13),
              (Row{"Runway", "21", "Kobuleti", "Landing", "4", "AIRFIELD TBD"}));

    s.csvLines.Clear();
    // The "TBD" start is replaced by the nearest airbase, 1 km away, while the landing name is
    // left as written.
    TMizGroup ground = Flight({{0, "TBD", 5}, {4, "AIRFIELD", 7}}, {Pilot(1, "a", {0, 1000})});
    rows = WriteOne({{catPlane, ground}});
    EXPECT_EQ(Cols(rows[0], 7, 13),
              (Row{"Ground", "0", "AIRPORT NORTH (1.000 km)", "Landing", "4", "AIRFIELD"}));

    s.csvLines.Clear();
    TMizGroup air = Flight({{0, "AIR", 1}, {4, "AIRFIELD", 7}}, {Pilot(1, "a", {0, 1000})});
    rows = WriteOne({{catPlane, air}});
    EXPECT_EQ(Cols(rows[0], 7, 13),
              (Row{"Airborne", "0", "AIRPORT NORTH (1.000 km)", "Landing", "4", "AIRFIELD"}));

    // A take-off airfield whose own name holds the letters is no placeholder.
    s.csvLines.Clear();
    // Kind 3 is shown as a parking start, and its name is printed unchanged.
    TMizGroup named = Flight({{21, "AIRBASE TBD", 3}}, {Pilot(1, "a", {0, 1000})});
    rows = WriteOne({{catPlane, named}});
    EXPECT_EQ(Cols(rows[0], 7, 10), (Row{"Parking", "21", "AIRBASE TBD"}));
}

// An empty route fills both the start and end triplets with "..", "-" and "--". The frequency
// prints with two decimals, and channel 0 gives an empty TACAN column.
TEST_F(AircraftRowsTest, FrequencyAndTacanFormats) {
    TMizGroup g = Flight({}, {Pilot(1, "a")});
    g.SetFrequency(124.1f);
    g.SetBeaconChannel(0);
    g.SetBeaconSign("X");
    auto rows = WriteOne({{catPlane, g}});
    EXPECT_EQ(rows[0][22], "124.10 MHz");
    EXPECT_EQ(rows[0][23], "");
    EXPECT_EQ(Cols(rows[0], 7, 13), (Row{"..", "-", "--", "..", "-", "--"}));

    s.csvLines.Clear();
    // Within the guard's scope the frequency uses a comma, and a negative channel also leaves
    // TACAN empty.
    DecimalSeparatorGuard comma(',');
    g.SetFrequency(0);
    g.SetBeaconChannel(-4);
    rows = WriteOne({{catPlane, g}});
    EXPECT_EQ(rows[0][22], "0,00 MHz");
    EXPECT_EQ(rows[0][23], "");
}

// A group with no units writes no rows, yet it still logs its outline line and one "Ooops" line
// from BuildTakeOffString. Indexes 5 and 6 follow the header lines: a dash line, the coalition
// line, a dash line, the country line and the group-count line.
TEST_F(AircraftRowsTest, GroupWithoutUnitsStillBuildsItsColumnsOnce) {
    TMizGroup g = Flight({{0, "x", 0}, {1, "y", 7}}, {});
    auto rows = WriteOne({{catPlane, g}});
    EXPECT_TRUE(rows.empty());
    auto lines = Log();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5], ">> airplane group 1 named 'Viper' - index [1] - has 0 unknown unit(s)");
    EXPECT_EQ(lines[6], "Ooops: ' - ' in 'BuildTakeOffString'");
}

}  // namespace
