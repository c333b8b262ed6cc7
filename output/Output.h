// The overview output: CSV rows, group outline, coalition summary and link units.
#pragma once

#include "AirbaseData.h"
#include "MizCoalition.h"
#include "ScanState.h"

void CollectLinkUnits(ScanState& s, const TMizCoalition& coalition);
void PrintLinkUnitsTable(ScanState& s);
void PrintCoalitionSummary(ScanState& s, const TMizCoalition& coalition);
void WriteRequiredModules(ScanState& s, const TStringList& modules);
void WriteGroupDetails(ScanState& s, const AirbaseData& ab, const TMizCoalition& coalition);
