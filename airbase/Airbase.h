// Loading, looking up and printing the theatre's airbase data.
#pragma once

#include <string>

#include "AirbaseData.h"
#include "ScanState.h"

// Replace the table with the file's entries and log the entries they ignore. An empty path
// changes nothing. A file that cannot be read is reported as missing (see below).
void LoadAirfieldTable(ScanState& s, AirbaseData& ab, const std::string& path);
void LoadAirbaseCoordinates(ScanState& s, AirbaseData& ab, const std::string& path);

// For a theatre whose file is missing: log "Uhm :( ..." and the indented path, then empty
// the table, so no other map's airbases (or FARPs) answer for this one.
void ReportMissingAirfieldFile(ScanState& s, AirbaseData& ab, const std::string& path);
void ReportMissingCoordinatesFile(ScanState& s, AirbaseData& ab, const std::string& path);

// Empty the file lines and the table (the coordinates lose their custom locations too).
void ClearAirfieldTable(AirbaseData& ab);
void ClearAirbaseCoordinates(AirbaseData& ab);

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
