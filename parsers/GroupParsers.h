// Parsers that turn one group table of the mission text into a group record. Each starts
// on the entry's header line and stops on the line where endMarker begins at column.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "MizGroup.h"
#include "ScanState.h"

TMizGroup ParseAircraftGroup(ScanState& s, AirbaseData& ab, int entryCount,
                             std::string_view endMarker, int category, int column);
TMizGroup ParseShipGroup(ScanState& s, AirbaseData& ab, int entryCount, std::string_view endMarker,
                         int category, int column);
TMizGroup ParseStaticGroup(ScanState& s, AirbaseData& ab, int entryCount,
                           std::string_view endMarker, int category, int column);
TMizGroup ParseVehicleGroup(ScanState& s, AirbaseData& ab, int entryCount,
                            std::string_view endMarker, int category, int column);

// Name of a ship or FARP in linkUnits, or "--".
std::string LinkUnitNameById(const ScanState& s, int unitId);
