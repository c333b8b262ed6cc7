// The end of a scan: sortie text, description labels, link units, tables, end of text,
// summary, CSV head lines, required modules and group details.
#pragma once

#include "AirbaseData.h"
#include "ScanRun.h"
#include "ScanState.h"

// Starts on the coalition table's end marker; leaves logEnabled set.
void CloseScan(ScanState& s, AirbaseData& ab, ScanRun& run);
