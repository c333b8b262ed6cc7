// The settings before the coalition table: theatre (and its airbase files), sortie and
// the four description texts.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "ScanRun.h"
#include "ScanState.h"

// The folder of the airbase files, ending in a separator.
std::string AbDataFolder(const ScanState& s);
// A theatre that could leave the abData folder or is no plain name.
bool UnsafeTheatreName(std::string_view theatre);
// Reads from the line under the cursor up to the first line holding `["coalition"] =`.
void ReadMissionSettings(ScanState& s, AirbaseData& ab, ScanRun& run);
// From the line under the cursor (the coalition table's end) to the last line: each
// description key that the settings did not hold, at its first line. The cursor ends where
// it began.
void ReadLateDescriptions(ScanState& s, ScanRun& run);
