// One unit of a group: plane, helicopter, ship, static object or ground vehicle.
#pragma once

#include <string>
#include <utility>

#include "Coord.h"

// A value type whose fields all start with defaults, so a unit holds meaningful text even before
// the mission fills it.
class TMizUnit {
  public:
    void SetCategory(int category) { Category = category; }
    int GetCategory() const { return Category; }

    int GetUnitId() const { return UnitId; }
    void SetUnitId(int id) { UnitId = id; }
    float GetHeading() const { return Heading; }
    void SetHeading(float heading) { Heading = heading; }
    float GetFrequency() const { return Frequency; }
    void SetFrequency(float frequency) { Frequency = frequency; }
    const std::string& GetName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }
    const std::string& GetSkill() const { return Skill; }
    void SetSkill(std::string skill) { Skill = std::move(skill); }
    const std::string& GetType() const { return Type; }
    void SetType(std::string type) { Type = std::move(type); }
    const std::string& GetLivery() const { return Livery; }
    void SetLivery(std::string livery) { Livery = std::move(livery); }
    const std::string& GetParking() const { return Parking; }
    void SetParking(std::string parking) { Parking = std::move(parking); }
    const std::string& GetCallsign() const { return Callsign; }
    void SetCallsign(std::string callsign) { Callsign = std::move(callsign); }
    bool HasNvg() const { return Nvg; }
    void SetNvg(bool nvg) { Nvg = nvg; }
    bool IsFarp() const { return Farp; }
    void SetFarp(bool farp) { Farp = farp; }
    bool IsTacan() const { return Tacan; }
    void SetTacan(bool tacan) { Tacan = tacan; }
    Coord GetStartPos() const { return StartPos; }
    void SetStartPos(Coord pos) { StartPos = pos; }
    // Builds the Coord from two numbers; same effect as the Coord overload.
    void SetStartPos(double x, double y) { StartPos = Coord{x, y}; }
    Coord GetSitePos() const { return SitePos; }
    void SetSitePos(Coord pos) { SitePos = pos; }

  private:
    // 6 lies outside the codes 0..4 of MizCategory, so CategoryName gives "" for it.
    int Category = 6;  // claimed by no group list yet
    // "unknown" until the mission sets a skill. The invalid lookup unit in MizRecords.cpp carries
    // "4" instead.
    std::string Skill = "unknown";
    std::string Type = "unknown";
    bool Nvg = false;
    // Livery says "none" when unset, while Parking stays empty.
    std::string Livery = "none";
    std::string Parking;
    // Both positions start at (0, 0) from Coord's defaults.
    Coord StartPos;
    Coord SitePos;
    int UnitId = 0;
    // Name and Callsign share "undefined" as their unset value.
    std::string Name = "undefined";
    std::string Callsign = "undefined";
    bool Farp = false;
    bool Tacan = false;
    float Heading = 0;
    float Frequency = 0;
};
