// The units walker and the unit parsers behind it. Each unit parser starts on the entry's
// header line and stops on the line where its entry ends; k, the entry's count in its table,
// names the entry in the trace.
#pragma once

#include <string_view>

#include "AirbaseData.h"
#include "BlockFence.h"
#include "MizGroup.h"
#include "MizUnit.h"
#include "ScanState.h"

// Where a unit entry ends: at its own end marker where it begins at the header's column. An
// entry whose end line is missing ends with its units table (tableMarker at tableColumn), so
// it never reads the next group's keys.
struct UnitEntryEnd {
    std::string_view marker;
    int column = 0;
    std::string_view tableMarker;
    int tableColumn = 0;

    bool At(std::string_view line) const;
};

// Walks a units table from its "["units"] = " line to endMarker at column and returns a
// group holding the units (and, for statics, a FARP's heliport frequency above 1). A table
// that an end marker of outer ends first has no end line and raises EMissingEndLine. group
// is the caller's working group, lent to the unit parsers.
TMizGroup ParseUnitsBlock(ScanState& s, AirbaseData& ab, std::string_view endMarker, int column,
                          TMizGroup& group, int category, const BlockFence* outer = nullptr);

// Plane or helicopter unit; group's first route point decides whether the start position
// is read.
TMizUnit ParseAircraftUnit(ScanState& s, int k, const UnitEntryEnd& end, const TMizGroup& group);
TMizUnit ParseShipUnit(ScanState& s, int k, const UnitEntryEnd& end);
// Static object; FARPs and helipads are read in detail, registered as custom locations and
// give group their heliport frequency.
TMizUnit ParseStaticUnit(ScanState& s, AirbaseData& ab, int k, const UnitEntryEnd& end,
                         TMizGroup& group);
// Ground vehicle; TACAN beacons are read in detail.
TMizUnit ParseVehicleUnit(ScanState& s, int k, const UnitEntryEnd& end);
