// Placeholder until the group parsers are built: each skips to its end marker.
#include "GroupParsers.h"

// Moves the cursor one line at a time until the end marker's first occurrence begins at the
// 1-based column. It then returns an empty group with the cursor left on that end line.
static TMizGroup SkipGroup(ScanState& s, std::string_view endMarker, int column) {
    for (;;) {
        size_t p = s.currentLine.find(endMarker);
        if (p != std::string_view::npos && static_cast<int>(p) + 1 == column) return TMizGroup();
        s.currentLine = s.NextLine();
    }
}

// The airbase data, the two unnamed ints and every unit parser go unused, so all four group kinds
// are skipped alike.
TMizGroup ParseAircraftGroup(ScanState& s, AirbaseData&, int, std::string_view m, int, int c) {
    return SkipGroup(s, m, c);
}
TMizGroup ParseShipGroup(ScanState& s, AirbaseData&, int, std::string_view m, int, int c) {
    return SkipGroup(s, m, c);
}
TMizGroup ParseStaticGroup(ScanState& s, AirbaseData&, int, std::string_view m, int, int c) {
    return SkipGroup(s, m, c);
}
TMizGroup ParseVehicleGroup(ScanState& s, AirbaseData&, int, std::string_view m, int, int c) {
    return SkipGroup(s, m, c);
}
std::string LinkUnitNameById(const ScanState& s, int unitId) {
    auto it = s.linkUnits.find(unitId);
    // Any ID that is not a key of the scan state's link units gives "--".
    return it == s.linkUnits.end() ? "--" : it->second.Name;
}
