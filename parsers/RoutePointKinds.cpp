// Route point kinds and the names of link units.
#include <array>
#include <utility>

#include "GroupParsers.h"
#include "MizRoutePoint.h"
#include "RouteParsers.h"

// Only an exact, case-sensitive match of the whole text counts. That keeps "Parking Area Hot"
// apart from "Parking Area", since nothing is matched by prefix. Any other text, the empty one
// included, gives afbNone.
int AfbStatusCode(std::string_view text) {
    static const std::array<std::pair<std::string_view, int>, 7> kinds = {{
        {"Runway", afbRunway},
        {"Parking Area", afbParkingArea},
        {"Parking Area Hot", afbParkingAreaHot},
        {"Ground Area", afbGroundArea},
        {"Ground Area Hot", afbGroundAreaHot},
        {"Landing", afbLanding},
        {"Airborne", afbAirborne},
    }};
    for (const auto& [name, code] : kinds)
        if (text == name) return code;
    return afbNone;
}

// The texts are shorter than the mission's own: the code of "Parking Area Hot" reads back as
// "Parking, Hot". afbNone and any code not listed fall to the default.
std::string AfbStatusText(int code) {
    switch (code) {
        case afbAirborne:
            return "Airborne";
        case afbRunway:
            return "Runway";
        case afbParkingArea:
            return "Parking";
        case afbParkingAreaHot:
            return "Parking, Hot";
        case afbGroundArea:
            return "Ground";
        case afbGroundAreaHot:
            return "Ground, Hot";
        case afbLanding:
            return "Landing";
        default:
            return " - ";
    }
}

// The name comes from the link units gathered in the scan state; an ID not among them, 0 included
// unless registered, gives "--".
std::string LinkUnitNameById(const ScanState& s, int unitId) {
    auto it = s.linkUnits.find(unitId);
    return it == s.linkUnits.end() ? "--" : it->second.Name;
}
