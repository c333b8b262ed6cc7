// One start or end point of a group's route.
#pragma once

#include <string>
#include <utility>

// Start or end kind of a route point.
enum AfbStatus {
    afbNone = 0,
    afbAirborne = 1,
    afbRunway = 2,
    afbParkingArea = 3,
    afbParkingAreaHot = 4,
    afbGroundArea = 5,
    afbGroundAreaHot = 6,
    afbLanding = 7,
};

class TMizRoutePoint {
  public:
    TMizRoutePoint(int id, std::string name, int kind)
        : Id(id), Name(std::move(name)), Kind(kind) {}

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const std::string& GetName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }
    int GetKind() const { return Kind; }
    void SetKind(int kind) { Kind = kind; }

  private:
    int Id;
    std::string Name;
    int Kind;
};

// The empty point: what a route starts from and what an out-of-range lookup yields.
inline TMizRoutePoint UnknownRoutePoint() {
    return TMizRoutePoint(0, "unknown", 0);
}
