// One country with its groups in five category lists.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MizGroup.h"

// Category codes: 0 plane, 1 helicopter, 2 ship, 3 vehicle, 4 static.
enum MizCategory { catPlane = 0, catHelicopter = 1, catShip = 2, catVehicle = 3, catStatic = 4 };

// The mission-text key of a category code; "" for any other code.
std::string CategoryName(int category);

class TMizCountry {
  public:
    explicit TMizCountry(std::string name) : Name(std::move(name)) {}

    const std::string& GetName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }

    // Appends to the category's list; false (nothing stored) for a code outside 0..4.
    bool AddGroup(TMizGroup group, int category);
    // 1-based; out of range or unknown category: a new group named "invalid".
    TMizGroup GroupAt(int index, int category) const;
    const TMizGroup& GroupRef(int index, int category) const;

    int GetGroupCount() const;
    int GetCategoryGroupCount(int category) const;
    int GetCategoryUnitCount(int category) const;
    int GetPlaneUnitCount() const { return GetCategoryUnitCount(catPlane); }
    int GetHelicopterUnitCount() const { return GetCategoryUnitCount(catHelicopter); }
    int GetShipUnitCount() const { return GetCategoryUnitCount(catShip); }
    int GetStaticUnitCount() const { return GetCategoryUnitCount(catStatic); }
    int GetVehicleUnitCount() const { return GetCategoryUnitCount(catVehicle); }
    int GetUnitCount() const;

  private:
    std::string Name;
    std::vector<TMizGroup> PlaneGroups;
    std::vector<TMizGroup> HelicopterGroups;
    std::vector<TMizGroup> ShipGroups;
    std::vector<TMizGroup> StaticGroups;
    std::vector<TMizGroup> VehicleGroups;

    std::vector<TMizGroup>* List(int category);
    const std::vector<TMizGroup>* List(int category) const;
};
