// The overview output: CSV rows, group outline, coalition summary and link units.
#pragma once

#include "AirbaseData.h"
#include "MizCoalition.h"
#include "ScanState.h"

// Enters the coalition's ships and FARPs into linkUnits (the first entry of an ID stays).
void CollectLinkUnits(ScanState& s, const TMizCoalition& coalition);
void PrintLinkUnitsTable(ScanState& s);
// Countries with groups and their unit counts by category, into the log.
void PrintCoalitionSummary(ScanState& s, const TMizCoalition& coalition);
// The "Required Modules:" block of the CSV; nothing for an empty list.
void WriteRequiredModules(ScanState& s, const TStringList& modules);
// The coalition's block of the overview CSV and its group outline in the log.
void WriteGroupDetails(ScanState& s, const AirbaseData& ab, const TMizCoalition& coalition);
