// Route readers of aircraft and ship groups and the route point kinds.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "BlockFence.h"
#include "MizGroup.h"
#include "ScanState.h"

// Reads an aircraft group's route from its "["route"] = " line to endMarker into group:
// airborne, take-off and landing points (in that order), the first beacon and the link
// units. Leaves the cursor on the end-marker line. A route that an end marker of outer (the
// blocks around it) ends first has lost its own end line and raises EMissingEndLine.
void ParseRoute(ScanState& s, const AirbaseData& ab, std::string_view endMarker, TMizGroup& group,
                const BlockFence* outer = nullptr);

// Reads the beacon and ICLS actions of a ship group's route into group, from the route's
// first tasks line to endMarker (or an end marker of outer, which the caller takes for a
// missing end line), where it leaves the cursor.
void ParseShipTasks(ScanState& s, std::string_view endMarker, TMizGroup& group,
                    const BlockFence* outer = nullptr);

// One line of a beacon action: its name, callsign, channel or mode goes into group. The
// callsign is logged, and with logMode the mode too. A channel that is no integer raises.
void ReadBeaconKey(ScanState& s, std::string_view line, TMizGroup& group, bool logMode);

// The AfbStatus code of a start or end text of the mission ("Runway", "Parking Area", ...).
int AfbStatusCode(std::string_view text);
// The short text of an AfbStatus code; " - " for none.
std::string AfbStatusText(int code);
