// The units walker and the unit parsers behind it. Each unit parser starts on the entry's
// header line and stops on the line where endMarker begins at column; k, the entry's count
// in its table, names the entry in the trace.
#pragma once

#include <string_view>

#include "AirbaseData.h"
#include "MizGroup.h"
#include "MizUnit.h"
#include "ScanState.h"

// Walks a units table from its "["units"] = " line to endMarker at column and returns a
// group holding the units (and, for statics, a FARP's heliport frequency above 1).
// group is the caller's working group, lent to the unit parsers.
TMizGroup ParseUnitsBlock(ScanState& s, AirbaseData& ab, std::string_view endMarker, int column,
                          TMizGroup& group, int category);

// Plane or helicopter unit; group's first route point decides whether the start position
// is read.
TMizUnit ParseAircraftUnit(ScanState& s, int k, std::string_view endMarker, const TMizGroup& group,
                           int column);
TMizUnit ParseShipUnit(ScanState& s, int k, std::string_view endMarker, int column);
// Static object; FARPs and helipads are read in detail, registered as custom locations and
// give group their heliport frequency.
TMizUnit ParseStaticUnit(ScanState& s, AirbaseData& ab, int k, std::string_view endMarker,
                         TMizGroup& group, int column);
// Ground vehicle; TACAN beacons are read in detail.
TMizUnit ParseVehicleUnit(ScanState& s, int k, std::string_view endMarker, int column);
