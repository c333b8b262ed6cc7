#include "MizCoalition.h"
#include "SysUtils.h"

// Every field but Name and Skill keeps its TMizUnit default.
static const TMizUnit& InvalidUnit() {
    static const TMizUnit unit = [] {
        TMizUnit u;
        u.SetName("invalid");
        u.SetSkill("4");
        return u;
    }();
    return unit;
}

static const TMizRoutePoint& UnknownPoint() {
    static const TMizRoutePoint point = UnknownRoutePoint();
    return point;
}

static const TMizGroup& InvalidGroup() {
    static const TMizGroup group = [] {
        TMizGroup g;
        g.SetName("invalid");
        return g;
    }();
    return group;
}

// A country with no groups, so every count asked of it is 0.
static const TMizCountry& InvalidCountry() {
    static const TMizCountry country("invalid");
    return country;
}

std::string CategoryName(int category) {
    switch (category) {
        case catPlane:
            return "plane";
        case catHelicopter:
            return "helicopter";
        case catShip:
            return "ship";
        case catVehicle:
            return "vehicle";
        case catStatic:
            return "static";
        default:
            return "";
    }
}

const TMizUnit& TMizGroup::UnitRef(int index) const {
    // Example: with three units, UnitRef(0) and UnitRef(4) give the invalid unit, and UnitRef(3)
    // gives Units[2].
    if (index < 1 || index > GetUnitCount()) return InvalidUnit();
    return Units[static_cast<size_t>(index) - 1];
}

TMizUnit TMizGroup::UnitAt(int index) const {
    return UnitRef(index);
}

const TMizRoutePoint& TMizGroup::PointRef(int index) const {
    if (index < 1 || index > GetPointCount()) return UnknownPoint();
    return Points[static_cast<size_t>(index) - 1];
}

TMizRoutePoint TMizGroup::PointAt(int index) const {
    return PointRef(index);
}

std::vector<TMizGroup>* TMizCountry::List(int category) {
    switch (category) {
        case catPlane: return &PlaneGroups;
        case catHelicopter: return &HelicopterGroups;
        case catShip: return &ShipGroups;
        case catVehicle: return &VehicleGroups;
        case catStatic: return &StaticGroups;
        default: return nullptr;
    }
}

const std::vector<TMizGroup>* TMizCountry::List(int category) const {
    // Reuses the non-const overload; List only picks a member and writes nothing.
    return const_cast<TMizCountry*>(this)->List(category);
}

bool TMizCountry::AddGroup(TMizGroup group, int category) {
    std::vector<TMizGroup>* list = List(category);
    if (!list) return false;
    list->push_back(std::move(group));
    return true;
}

const TMizGroup& TMizCountry::GroupRef(int index, int category) const {
    const std::vector<TMizGroup>* list = List(category);
    // A category such as 7 gives a null list and the invalid group, just as an index outside
    // 1..size does.
    if (!list || index < 1 || static_cast<size_t>(index) > list->size()) return InvalidGroup();
    return (*list)[static_cast<size_t>(index) - 1];
}

TMizGroup TMizCountry::GroupAt(int index, int category) const {
    return GroupRef(index, category);
}

int TMizCountry::GetCategoryGroupCount(int category) const {
    const std::vector<TMizGroup>* list = List(category);
    return list ? static_cast<int>(list->size()) : 0;
}

// Adds the five list sizes as size_t before the single narrowing to int.
int TMizCountry::GetGroupCount() const {
    return static_cast<int>(PlaneGroups.size() + HelicopterGroups.size() + ShipGroups.size() +
                            StaticGroups.size() + VehicleGroups.size());
}

// An unknown category gives 0, because List returns null.
int TMizCountry::GetCategoryUnitCount(int category) const {
    const std::vector<TMizGroup>* list = List(category);
    int count = 0;
    if (list)
        for (const TMizGroup& g : *list)
            count += g.GetUnitCount();
    return count;
}

int TMizCountry::GetUnitCount() const {
    return GetPlaneUnitCount() + GetHelicopterUnitCount() + GetShipUnitCount() +
           GetStaticUnitCount() + GetVehicleUnitCount();
}

const TMizCountry& TMizCoalition::CountryRef(int index) const {
    if (index < 1 || index > GetCountryCount()) return InvalidCountry();
    return Countries[static_cast<size_t>(index) - 1];
}

TMizCountry TMizCoalition::CountryAt(int index) const {
    return CountryRef(index);
}

// Unlike CountryAt, a bad country index throws here. A bad group index or category still falls
// back to the invalid group of the country's GroupAt.
TMizGroup TMizCoalition::GroupAt(int country, int group, int category) const {
    if (country < 1 || country > GetCountryCount())
        throw EOutOfRange("Country index " + std::to_string(country) + " out of range");
    return Countries[static_cast<size_t>(country) - 1].GroupAt(group, category);
}
