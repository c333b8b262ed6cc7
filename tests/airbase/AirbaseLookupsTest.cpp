/*
 * Tests the two lookups over AirbaseData, airfield name by ID and nearest airbase by position,
 * along with custom locations, the coordinate helpers and the AirbaseCoordinateMap container.
 * NearestAirbase answers with the trimmed name and the distance in km to three decimals. It gives
 * "**" while no coordinates file is loaded, and a blank name with the 1000 km limit when nothing
 * lies within it. A randomised test compares its answers with a plain search over the map, to
 * catch any lookup data that falls out of step with the map.
 */
#include <cmath>
#include <limits>
#include <random>

#include "AirbaseFixture.h"

using AirbaseLookup = AirbaseFixture;

TEST_F(AirbaseLookup, AirfieldNameNeedsALoadedFileAndAKnownId) {
    // Filling the table by hand is not enough: the lookup also needs a loaded file.
    ab.AirfieldTable[12] = " North Field ";
    EXPECT_EQ(AirfieldNameById(ab, 12), "--");  // no file read yet
    LoadAirfieldTable(s, ab, WriteFile("t.csv", kAirfieldHead + "1;12; North Field \r\n"));
    EXPECT_EQ(AirfieldNameById(ab, 12), " North Field ");
    EXPECT_EQ(AirfieldNameById(ab, 13), "--");
    EXPECT_EQ(AirfieldNameById(ab, 0), "--");
}

TEST_F(AirbaseLookup, NearestNeedsALoadedCoordinatesFileEvenWithFarps) {
    AddCustomLocation(ab, "Alpha", {0, 0});
    // A custom location alone does not make the coordinates count as loaded.
    EXPECT_EQ(NearestAirbase(ab, {0, 0}), "**");
    // Loaded, but every entry rejected: no name, the limit as distance.
    LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", kCoordsHead + "1;1;A;x;0;bad\r\n"));
    EXPECT_TRUE(ab.AirbaseCoordinates.empty());
    EXPECT_EQ(NearestAirbase(ab, {0, 0}), " (1000.000 km)");
}

struct NearestCase {
    const char* what;
    Coord pos;
    const char* expected;
};

TEST_F(AirbaseLookup, NearestWinnerLimitAndTies) {
    LoadAirbaseCoordinates(s, ab,
                           WriteFile("c.csv", kCoordsHead + "1;1;North Field;0;0\r\n"
                                                            "2;2;Bravo;3000;4000\r\n"
                                                            "3;3;Alpha;3000;-4000\r\n"
                                                            "4;4;Far;5000000;0\r\n"));
    // 12345.6 m rounds to 12.346 km. The limit is inclusive: 1,000,000 m still names North Field,
    // while 1,000,000.5 m does not. A NaN position matches nothing, so the limit is returned.
    const NearestCase cases[] = {
        {"on an entry", {0, 0}, "North Field (0.000 km)"},
        {"rounded to metres", {-12345.6, 0}, "North Field (12.346 km)"},
        // Alpha and Bravo both 5 km from (6000, 0): the later key in byte order wins.
        {"tie", {6000, 0}, "Bravo (5.000 km)"},
        {"exactly at the limit", {-1000000, 0}, "North Field (1000.000 km)"},
        {"beyond the limit", {-1000000.5, 0}, " (1000.000 km)"},
        {"not a number", {std::nan(""), 0}, " (1000.000 km)"},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NearestAirbase(ab, c.pos), c.expected);
    }
    DecimalSeparatorGuard comma(',');
    // The distance text follows the user's separator, unlike numbers read from files.
    EXPECT_EQ(NearestAirbase(ab, {-12345.6, 0}), "North Field (12,346 km)");
}

TEST_F(AirbaseLookup, CustomLocationsArePaddedKeptOnceAndNamedWithTheirMark) {
    LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", kCoordsHead + "1;1;Base;10000;0\r\n"));
    AddCustomLocation(ab, "Alpha", {0, 850});
    AddCustomLocation(ab, "Alpha", {9000, 0});  // the first position stays
    std::string longName(33, 'L');
    AddCustomLocation(ab, longName, {-50000, 0});
    // "* Alpha" is 7 characters, padded with 28 blanks to 35; the 33-character name plus "* "
    // already reaches 35 and gets no blanks.
    EXPECT_EQ(ab.AirbaseCoordinates.at("* Alpha" + std::string(28, ' ')).y, 850);
    EXPECT_TRUE(ab.AirbaseCoordinates.contains("* " + longName));
    EXPECT_EQ(ab.AirbaseCoordinates.size(), 3u);
    // '*' sorts before letters and digits, so custom keys come first in key order.
    EXPECT_EQ(ab.AirbaseCoordinates.begin()->first.substr(0, 2), "* ");
    // Alpha at (0, 850) is 850 m away, closer than Base at 10 km.
    EXPECT_EQ(NearestAirbase(ab, {0, 0}), "* Alpha (0.850 km)");
    // Base is 1000 m from (9000, 0); had the second Alpha been stored there, the answer would be 0
    // km.
    EXPECT_EQ(NearestAirbase(ab, {9000, 0}), "Base (1.000 km)");
}

TEST_F(AirbaseLookup, TrailingBlanksAndControlsOfANameAreNotReturned) {
    LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", kCoordsHead + "1;1;Tab\t ;0;0\r\n"));
    // The key keeps the tab and blank, but the answer trims them.
    EXPECT_EQ(NearestAirbase(ab, {0, 0}), "Tab (0.000 km)");
}

TEST(CoordMath, DeltaAndLength) {
    // The delta is the second point minus the first: (4-1, 6-2) = (3, 4), length 5; reversed it is
    // (-3, -4), still 5.
    Coord d = CoordDelta({1, 2}, {4, 6});
    EXPECT_EQ(d, (Coord{3, 4}));
    EXPECT_EQ(CoordLength(d), 5.0);
    EXPECT_EQ(CoordLength(CoordDelta({4, 6}, {1, 2})), 5.0);
}

// The flat search array must follow every change of the table: compare with a search over
// the map itself after random loads, custom locations and reloads.
TEST_F(AirbaseLookup, NearestAgreesWithASearchOverTheMap) {
    auto reference = [&](Coord pos) {
        double best = 1.0e6;
        std::string name;
        for (const auto& [key, at] : ab.AirbaseCoordinates) {
            double d = std::sqrt((pos.x - at.x) * (pos.x - at.x) + (pos.y - at.y) * (pos.y - at.y));
            // With <= the last key in map order wins a tie, the same rule NearestAirbase must
            // follow.
            if (d <= best) {
                best = d;
                name = key.substr(0, key.find_last_not_of(' ') + 1);
            }
        }
        return name + " (" + FloatToStrF(best / 1000, TFloatFormat::ffFixed, 15, 3) + " km)";
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(-40, 40);  // coarse, so ties happen
    for (int round = 0; round < 20; ++round) {
        std::string file = kCoordsHead;
        // Thirty rows drawn from 50 names, so duplicate names occur and their first position must
        // win.
        for (int i = 0; i < 30; ++i)
            file += "1;1;B" + std::to_string(rng() % 50) + ";" + std::to_string(grid(rng) * 25000) +
                    ";" + std::to_string(grid(rng) * 25000) + "\r\n";
        LoadAirbaseCoordinates(s, ab, WriteFile("c.csv", file));
        for (int i = 0; i < 10; ++i)
            AddCustomLocation(ab, "F" + std::to_string(rng() % 20),
                              {grid(rng) * 25000.0, grid(rng) * 25000.0});
        for (int i = 0; i < 50; ++i) {
            // Queries fall on half grid steps, so many are equally far from two entries.
            Coord pos{grid(rng) * 12500.0, grid(rng) * 12500.0};
            // ASSERT stops the test at the first disagreement.
            ASSERT_EQ(NearestAirbase(ab, pos), reference(pos));
        }
    }
}

TEST(AirbaseCoordinateMapTest, InsertNeverReplacesAndClearEmptiesTheArrays) {
    AirbaseCoordinateMap m;
    // emplace and insert report false for an existing key and keep the old value.
    EXPECT_TRUE(m.emplace("b", {2, 2}).second);
    EXPECT_TRUE(m.insert({"a", {1, 1}}).second);
    EXPECT_FALSE(m.emplace("b", {9, 9}).second);
    // Positions and Names run in key order, "a" before "b", whatever the insertion order.
    EXPECT_EQ(m.Positions(), (std::vector<Coord>{{1, 1}, {2, 2}}));
    EXPECT_EQ(m.Names(), (std::vector<std::string>{"a", "b"}));
    m.clear();
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(m.Positions().empty());
    EXPECT_TRUE(m.Names().empty());
}
