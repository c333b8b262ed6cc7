// Parsers that turn one group table of the mission text into a group record. Each starts
// on the entry's header line and stops on the line where endMarker begins at column. An
// entry, route or units table whose end line is missing raises EMissingEndLine on the line
// where it began; the search for its end stops on the next entry's header at its column or
// on an end marker of outer, so it never reads the next group's lines.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "BlockFence.h"
#include "MizGroup.h"
#include "ScanState.h"

TMizGroup ParseAircraftGroup(ScanState& s, AirbaseData& ab, int entryCount,
                             std::string_view endMarker, int category, int column,
                             const BlockFence* outer = nullptr);
TMizGroup ParseShipGroup(ScanState& s, AirbaseData& ab, int entryCount, std::string_view endMarker,
                         int category, int column, const BlockFence* outer = nullptr);
TMizGroup ParseStaticGroup(ScanState& s, AirbaseData& ab, int entryCount,
                           std::string_view endMarker, int category, int column,
                           const BlockFence* outer = nullptr);
TMizGroup ParseVehicleGroup(ScanState& s, AirbaseData& ab, int entryCount,
                            std::string_view endMarker, int category, int column,
                            const BlockFence* outer = nullptr);

// Name of a ship or FARP in linkUnits, or "--".
std::string LinkUnitNameById(const ScanState& s, int unitId);
