// One group of the mission with its units and route points.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MizRoutePoint.h"
#include "MizUnit.h"

// A plain value: UnitAt, PointAt and the country's GroupAt hand out copies, while the Ref methods
// lend stored objects.
class TMizGroup {
  public:
    int GetIndex() const { return Index; }
    void SetIndex(int index) { Index = index; }
    const std::string& GetName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }
    bool IsHidden() const { return Hidden; }
    void SetHidden(bool hidden) { Hidden = hidden; }
    bool IsLateActivation() const { return LateActivation; }
    void SetLateActivation(bool late) { LateActivation = late; }
    const std::string& GetBeaconName() const { return BeaconName; }
    void SetBeaconName(std::string name) { BeaconName = std::move(name); }
    const std::string& GetBeaconSign() const { return BeaconSign; }
    void SetBeaconSign(std::string sign) { BeaconSign = std::move(sign); }
    int GetBeaconChannel() const { return BeaconChannel; }
    void SetBeaconChannel(int channel) { BeaconChannel = channel; }
    const std::string& GetBeaconMode() const { return BeaconMode; }
    void SetBeaconMode(std::string mode) { BeaconMode = std::move(mode); }
    const std::string& GetIclsName() const { return IclsName; }
    void SetIclsName(std::string name) { IclsName = std::move(name); }
    int GetIclsChannel() const { return IclsChannel; }
    void SetIclsChannel(int channel) { IclsChannel = channel; }
    float GetFrequency() const { return Frequency; }
    void SetFrequency(float frequency) { Frequency = frequency; }
    int GetTakeOffLinkUnit() const { return TakeOffLinkUnit; }
    void SetTakeOffLinkUnit(int id) { TakeOffLinkUnit = id; }
    int GetLandingLinkUnit() const { return LandingLinkUnit; }
    void SetLandingLinkUnit(int id) { LandingLinkUnit = id; }

    int GetUnitCount() const { return static_cast<int>(Units.size()); }
    // A group keeps every unit it is given.
    bool AddUnit(TMizUnit unit) {
        Units.push_back(std::move(unit));
        return true;
    }
    // 1-based; out of range: a new unit named "invalid" with Skill "4".
    TMizUnit UnitAt(int index) const;
    // 1-based, without a copy; out of range: the same "invalid" unit.
    const TMizUnit& UnitRef(int index) const;

    int GetPointCount() const { return static_cast<int>(Points.size()); }
    // Points keep their order of addition, so PointAt(1) is the first point added.
    void AddPoint(TMizRoutePoint point) { Points.push_back(std::move(point)); }
    // 1-based; out of range: the point (0, "unknown", 0).
    TMizRoutePoint PointAt(int index) const;
    // Same rule as UnitRef: a stored point or the one shared unknown point, which is never a copy
    // made per call.
    const TMizRoutePoint& PointRef(int index) const;
    // Only the route is emptied; units and beacon settings stay.
    void ClearPoints() { Points.clear(); }

  private:
    std::vector<TMizUnit> Units;
    std::vector<TMizRoutePoint> Points;
    int Index = 0;
    // "--" marks a group whose name was never set. The out-of-range lookup group is named
    // "invalid" instead, so the two can be told apart.
    std::string Name = "--";
    bool Hidden = false;
    bool LateActivation = false;
    std::string BeaconName;
    std::string BeaconSign;
    int BeaconChannel = 0;
    std::string BeaconMode;
    std::string IclsName;
    int IclsChannel = 0;
    float Frequency = 0;
    // Both link fields stay 0 until set.
    int TakeOffLinkUnit = 0;
    int LandingLinkUnit = 0;
};
