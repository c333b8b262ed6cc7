// Placeholder until the overview output is built.
#include "Output.h"

void CollectLinkUnits(ScanState&, const TMizCoalition&) {}
void PrintLinkUnitsTable(ScanState&) {}
void PrintCoalitionSummary(ScanState&, const TMizCoalition&) {}
void WriteRequiredModules(ScanState&, const TStringList&) {}
void WriteGroupDetails(ScanState&, const AirbaseData&, const TMizCoalition&) {}
