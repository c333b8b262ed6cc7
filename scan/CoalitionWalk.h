// The walk over the mission's coalition table: each side's key and its countries.
#pragma once

#include <string>

#include "AirbaseData.h"
#include "ScanRun.h"
#include "ScanState.h"

// Moves to the next coalition key line (the current line counts) and returns its key.
// Stops without a key (and without a log line) on the coalition table's end marker and, given
// the column of the table's key line, on any other key or end line at or left of it.
std::string FindCoalition(ScanState& s, int keyPos, int tableColumn = -1);
// 1 blue, 2 red, 4 neutrals, 8 anything else; keeps coalitionMask.
int CoalitionCode(ScanState& s, const std::string& key);
// Starts on the line holding `["coalition"] =`, returns on its end marker. A coalition table,
// side or country table without its end line raises EMissingEndLine on the line where it began.
void WalkCoalitions(ScanState& s, AirbaseData& ab, ScanRun& run);
