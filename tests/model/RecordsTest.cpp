// The mission records: defaults, copies that share nothing, 1-based lookups with their
// defaults, and a group that keeps every unit it is given.
#include <gtest/gtest.h>

#include "MizCoalition.h"
#include "MizLinkUnit.h"
#include "SysUtils.h"

namespace {

// Every field gets a value other than its default, so a copy that drops a field fails the
// comparison. The frequency is 127500000 / 1000000.0f, which is 127.5.
TMizUnit FilledUnit(const std::string& name) {
    TMizUnit u;
    u.SetCategory(2);
    u.SetUnitId(17);
    u.SetName(name);
    u.SetSkill("Excellent");
    u.SetType("CVN_71");
    u.SetLivery("navy");
    u.SetParking("12");
    u.SetCallsign("Rough 1");
    u.SetNvg(true);
    u.SetTacan(true);
    u.SetStartPos(1.5, -2.25);
    u.SetSitePos(Coord{3, 4});
    u.SetHeading(90.5f);
    u.SetFrequency(127500000 / 1000000.0f);
    return u;
}

// Compares unit against unit through the getters. The category is not among the fields compared.
void ExpectSameUnit(const TMizUnit& a, const TMizUnit& b) {
    EXPECT_EQ(a.GetUnitId(), b.GetUnitId());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSkill(), b.GetSkill());
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetLivery(), b.GetLivery());
    EXPECT_EQ(a.GetParking(), b.GetParking());
    EXPECT_EQ(a.GetCallsign(), b.GetCallsign());
    EXPECT_EQ(a.HasNvg(), b.HasNvg());
    EXPECT_EQ(a.IsFarp(), b.IsFarp());
    EXPECT_EQ(a.IsTacan(), b.IsTacan());
    EXPECT_EQ(a.GetStartPos(), b.GetStartPos());
    EXPECT_EQ(a.GetSitePos(), b.GetSitePos());
    EXPECT_EQ(a.GetHeading(), b.GetHeading());
    EXPECT_EQ(a.GetFrequency(), b.GetFrequency());
}

// A new unit's category is 6, which is outside the 0 to 4 that a country accepts for its groups.
TEST(MizUnit, DefaultsAndIndependentCopies) {
    TMizUnit u;
    EXPECT_EQ(u.GetUnitId(), 0);
    EXPECT_EQ(u.GetName(), "undefined");
    EXPECT_EQ(u.GetCallsign(), "undefined");
    EXPECT_EQ(u.GetSkill(), "unknown");
    EXPECT_EQ(u.GetType(), "unknown");
    EXPECT_EQ(u.GetLivery(), "none");
    EXPECT_EQ(u.GetParking(), "");
    EXPECT_EQ(u.GetStartPos(), (Coord{0, 0}));
    EXPECT_EQ(u.GetSitePos(), (Coord{0, 0}));
    EXPECT_EQ(u.GetHeading(), 0.0f);
    EXPECT_EQ(u.GetFrequency(), 0.0f);
    EXPECT_FALSE(u.HasNvg() || u.IsFarp() || u.IsTacan());
    EXPECT_EQ(u.GetCategory(), 6);

    TMizUnit source = FilledUnit("Carrier");
    // Renaming the copy leaves the source's name alone, so the two hold separate names.
    TMizUnit copy(source);
    ExpectSameUnit(copy, source);
    EXPECT_EQ(copy.GetFrequency(), 127.5f);  // single precision holds 127.5 exactly
    copy.SetName("Changed");
    EXPECT_EQ(source.GetName(), "Carrier");

    TMizUnit assigned = FilledUnit("Other");
    assigned = source;
    ExpectSameUnit(assigned, source);
    const TMizUnit& alias = assigned;
    assigned = alias;  // self-assignment changes nothing
    ExpectSameUnit(assigned, source);

    // Farp and Tacan are independent flags.
    TMizUnit both;
    both.SetFarp(true);
    EXPECT_FALSE(both.IsTacan());
    both.SetTacan(true);
    EXPECT_TRUE(both.IsFarp() && both.IsTacan());
}

TEST(MizRoutePoint, EmptyPointAndCopies) {
    // A point with id 0, name unknown and kind 0 is also what PointAt gives for an index out of
    // range.
    TMizRoutePoint p = UnknownRoutePoint();
    EXPECT_EQ(p.GetId(), 0);
    EXPECT_EQ(p.GetName(), "unknown");
    EXPECT_EQ(p.GetKind(), 0);
    TMizRoutePoint copy = p;
    copy.SetName("Batumi");
    EXPECT_EQ(p.GetName(), "unknown");
}

TEST(MizGroup, NewGroupDefaults) {
    TMizGroup g;
    // A new group's name is --, which differs from the invalid of a failed lookup, so the two can
    // be told apart.
    EXPECT_EQ(g.GetName(), "--");
    EXPECT_EQ(g.GetIndex(), 0);
    EXPECT_EQ(g.GetUnitCount(), 0);
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_FALSE(g.IsHidden() || g.IsLateActivation());
    EXPECT_EQ(g.GetBeaconName() + g.GetBeaconSign() + g.GetBeaconMode() + g.GetIclsName(), "");
    EXPECT_EQ(g.GetBeaconChannel(), 0);
    EXPECT_EQ(g.GetIclsChannel(), 0);
    EXPECT_EQ(g.GetFrequency(), 0.0f);
    EXPECT_EQ(g.GetTakeOffLinkUnit(), 0);
    EXPECT_EQ(g.GetLandingLinkUnit(), 0);
}

// Ship and vehicle groups often hold more than four units; every one is kept.
TEST(MizGroup, KeepsEveryUnitAndLooksUpOneBased) {
    TMizGroup g;
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(g.AddUnit(FilledUnit("U" + std::to_string(i))));
    EXPECT_EQ(g.GetUnitCount(), 6);
    EXPECT_EQ(g.UnitAt(1).GetName(), "U1");
    EXPECT_EQ(g.UnitAt(6).GetName(), "U6");
    // Indexes are 1-based. Index 0, a negative index and one past the count each give a
    // placeholder unit whose name and skill differ from a new unit's undefined and unknown.
    for (int bad : {0, -1, 7}) {
        TMizUnit u = g.UnitAt(bad);
        EXPECT_EQ(u.GetName(), "invalid") << bad;
        EXPECT_EQ(u.GetSkill(), "4") << bad;
        EXPECT_EQ(u.GetLivery(), "none") << bad;
    }
    g.AddPoint(TMizRoutePoint(22, "Batumi", 3));
    g.AddPoint(TMizRoutePoint(0, "AIR", 1));
    EXPECT_EQ(g.PointAt(2).GetName(), "AIR");
    EXPECT_EQ(g.PointAt(0).GetName(), "unknown");
    EXPECT_EQ(g.PointAt(3).GetId(), 0);
    // ClearPoints removes the route points only; all six units remain.
    g.ClearPoints();
    EXPECT_EQ(g.PointAt(1).GetName(), "unknown");
    EXPECT_EQ(g.GetUnitCount(), 6);
}

TEST(MizGroup, CopySharesNothing) {
    TMizGroup g;
    for (int i = 1; i <= 4; ++i)
        g.AddUnit(FilledUnit("U" + std::to_string(i)));
    g.AddPoint(TMizRoutePoint(22, "Batumi", 3));
    g.AddPoint(TMizRoutePoint(7, "Ship", 7));
    g.SetName("Enfield");
    g.SetIndex(3);
    g.SetBeaconChannel(71);
    TMizGroup copy(g);
    EXPECT_EQ(copy.GetName(), "Enfield");
    EXPECT_EQ(copy.GetIndex(), 3);
    EXPECT_EQ(copy.GetBeaconChannel(), 71);
    ASSERT_EQ(copy.GetUnitCount(), 4);
    for (int i = 1; i <= 4; ++i)
        ExpectSameUnit(copy.UnitAt(i), g.UnitAt(i));
    EXPECT_EQ(copy.PointAt(2).GetName(), "Ship");

    // Adding a unit to the copy and renaming it leave the original's four units and its name as
    // they were.
    TMizGroup changed = g;
    changed.AddUnit(FilledUnit("U5"));
    changed.SetName("Other");
    EXPECT_EQ(g.GetUnitCount(), 4);
    EXPECT_EQ(g.GetName(), "Enfield");
}

TEST(MizCountry, CategoriesCountsAndLookups) {
    struct Case {
        int category;
        int plane, helicopter, ship, vehicle, statics;
    };
    // Each category gets a fresh country holding one two-unit group, so only that category's count
    // is 2 and every other count is 0.
    const Case cases[] = {
        {0, 2, 0, 0, 0, 0}, {1, 0, 2, 0, 0, 0},
        {2, 0, 0, 2, 0, 0}, {3, 0, 0, 0, 2, 0},  // 3 is vehicle
        {4, 0, 0, 0, 0, 2},                      // 4 is static
    };
    TMizGroup two;
    two.AddUnit(TMizUnit());
    two.AddUnit(TMizUnit());
    for (const Case& c : cases) {
        TMizCountry country("USA");
        EXPECT_TRUE(country.AddGroup(two, c.category));
        EXPECT_EQ(country.GetCategoryGroupCount(c.category), 1);
        EXPECT_EQ(country.GetPlaneUnitCount(), c.plane) << c.category;
        EXPECT_EQ(country.GetHelicopterUnitCount(), c.helicopter) << c.category;
        EXPECT_EQ(country.GetShipUnitCount(), c.ship) << c.category;
        EXPECT_EQ(country.GetVehicleUnitCount(), c.vehicle) << c.category;
        EXPECT_EQ(country.GetStaticUnitCount(), c.statics) << c.category;
        EXPECT_EQ(country.GetUnitCount(), 2);
        // GroupAt takes the 1-based group index and then the category. The second group does not
        // exist, so the lookup gives the invalid group.
        EXPECT_EQ(country.GroupAt(1, c.category).GetUnitCount(), 2);
        EXPECT_EQ(country.GroupAt(2, c.category).GetName(), "invalid");
    }
    TMizCountry country("USA");
    // An out-of-range category is refused: nothing is stored or counted, and it has no name.
    for (int bad : {-1, 5, 6}) {
        EXPECT_FALSE(country.AddGroup(two, bad));
        EXPECT_EQ(country.GetCategoryGroupCount(bad), 0);
        EXPECT_EQ(country.GetCategoryUnitCount(bad), 0);
        EXPECT_EQ(CategoryName(bad), "");
    }
    EXPECT_EQ(country.GetGroupCount(), 0);
    EXPECT_EQ(country.GroupAt(1, 7).GetName(), "invalid");
    EXPECT_EQ(CategoryName(3), "vehicle");
    EXPECT_EQ(CategoryName(4), "static");
}

TEST(MizCountry, AssignmentLeavesExactlyTheSourceGroups) {
    // five has five groups in category 0 and five in category 3, while two has two groups in
    // category 0 only. After the assignment only two's groups remain in five.
    TMizCountry five("A"), two("B");
    for (int i = 1; i <= 5; ++i) {
        TMizGroup g;
        g.SetName("five" + std::to_string(i));
        five.AddGroup(g, 0);
        five.AddGroup(g, 3);
    }
    for (int i = 1; i <= 2; ++i) {
        TMizGroup g;
        g.SetName("two" + std::to_string(i));
        two.AddGroup(g, 0);
    }
    five = two;
    EXPECT_EQ(five.GetName(), "B");
    EXPECT_EQ(five.GetCategoryGroupCount(0), 2);
    EXPECT_EQ(five.GroupAt(2, 0).GetName(), "two2");
    EXPECT_EQ(five.GetCategoryGroupCount(3), 0);  // an empty source list empties the target
    two.SetName("C");
    EXPECT_EQ(five.GetName(), "B");
}

// An out-of-range country gives an invalid country with no groups. AddCountry stores its own copy,
// so renaming usa afterwards does not reach it. In GroupAt, a country index of 0 or 2 throws,
// while an out-of-range group index gives the invalid group. The added default group keeps its
// name, --.
TEST(MizCoalition, LookupsAndTheUnguardedCountryIndex) {
    TMizCoalition c("The Good Fellas");
    EXPECT_EQ(c.GetKey(), "");
    EXPECT_EQ(c.GetCountryCount(), 0);
    EXPECT_EQ(c.CountryAt(1).GetName(), "invalid");
    EXPECT_EQ(c.CountryAt(1).GetGroupCount(), 0);
    TMizCountry usa("USA");
    usa.AddGroup(TMizGroup(), 0);
    c.AddCountry(usa);
    usa.SetName("changed");
    EXPECT_EQ(c.CountryAt(1).GetName(), "USA");
    EXPECT_THROW(c.GroupAt(0, 1, 0), EOutOfRange);
    EXPECT_THROW(c.GroupAt(2, 1, 0), EOutOfRange);
    EXPECT_EQ(c.GroupAt(1, 99, 0).GetName(), "invalid");
    EXPECT_EQ(c.GroupAt(1, 1, 0).GetName(), "--");
}

TEST(MizLinkUnit, DefaultsAndFirstEntryStays) {
    TMizLinkUnit u;
    EXPECT_EQ(u.UnitId, 0);
    EXPECT_EQ(u.Name, "");
    EXPECT_EQ(u.X, 0.0);
    EXPECT_EQ(u.Y, 0.0);
    TLinkUnitMap map;
    // The second emplace at key 7 inserts nothing, so the first entry stays. The braces fill
    // UnitId, Name, X and Y in that order.
    map.emplace(7, TMizLinkUnit{7, "Stennis", 1, 2});
    map.emplace(7, TMizLinkUnit{7, "Other", 3, 4});
    EXPECT_EQ(map.at(7).Name, "Stennis");
    TMizLinkUnit copy = map.at(7);
    EXPECT_EQ(copy.X, 1.0);
}

}  // namespace
