// The hidden check of the theatre airbase list, run by the description toggle while the
// trace switch is on.
#pragma once

#include <string>

#include "ScanState.h"

// Loads "Nevada" from the airbase data folder (folder ends in a separator) and logs the
// list with a few probe lines. A data file that is there but cannot be read raises.
void RunAirbaseSelfTest(ScanState& s, const std::string& abDataFolder);
