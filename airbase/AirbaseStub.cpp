// Placeholder until the airbase data is built.
#include "Airbase.h"
#include "FormatWidth.h"

// Nothing is read, so lookups answer "--" for every ID and "**" for every position.
void LoadAirfieldTable(ScanState&, AirbaseData&, const std::string&) {}
void LoadAirbaseCoordinates(ScanState&, AirbaseData&, const std::string&) {}
std::string AirfieldNameById(const AirbaseData&, int) { return "--"; }
void AddCustomLocation(AirbaseData&, const std::string&, Coord) {}
std::string NearestAirbase(const AirbaseData&, Coord) { return "**"; }
Coord CoordDelta(Coord from, Coord to) { return Coord{to.x - from.x, to.y - from.y}; }
double CoordLength(Coord) { return 0; }
void PrintAirfieldTable(ScanState&, const AirbaseData&) {}
void PrintAirbaseCoordinates(ScanState&, const AirbaseData&) {}
// The width is ignored: 7 at width 5 gives "7", unpadded and never cut.
std::string FormatIntWidth(int value, int) { return std::to_string(value); }
// std::to_string writes six decimals with '.': 2.5 gives "2.500000" whatever width or decimals
// say.
std::string FormatFloatWidth(int, int, double value) { return std::to_string(value); }
