// Loading, looking up and printing the theatre's airbase data.
#pragma once

#include <string>

#include "AirbaseData.h"
#include "ScanState.h"

void LoadAirfieldTable(ScanState& s, AirbaseData& ab, const std::string& path);
void LoadAirbaseCoordinates(ScanState& s, AirbaseData& ab, const std::string& path);

// The airfield name of an airdrome ID, or "--".
std::string AirfieldNameById(const AirbaseData& ab, int id);
// Takes a FARP into the coordinates as "* " + name.
void AddCustomLocation(AirbaseData& ab, const std::string& name, Coord pos);
// "name (d.ddd km)" of the nearest airbase within 1,000 km, or "**".
std::string NearestAirbase(const AirbaseData& ab, Coord pos);
Coord CoordDelta(Coord from, Coord to);
double CoordLength(Coord v);

void PrintAirfieldTable(ScanState& s, const AirbaseData& ab);
void PrintAirbaseCoordinates(ScanState& s, const AirbaseData& ab);
