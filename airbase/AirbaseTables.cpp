// The airfield and coordinates tables in the log.
#include "Airbase.h"
#include "FormatWidth.h"

void PrintAirfieldTable(ScanState& s, const AirbaseData& ab) {
    if (ab.AirfieldTable.empty()) return;
    const std::string dashes(46, '-');
    s.AddLog(dashes);
    s.AddLog("    n |   ID | Airfield Name");
    s.AddLog(dashes);
    int n = 0;
    for (const auto& [id, name] : ab.AirfieldTable)
        s.AddLog(FormatIntWidth(++n, 5) + " | " + FormatIntWidth(id, 4) + " | " + name);
    s.AddLog(dashes);
    s.AddLog("");
}

void PrintAirbaseCoordinates(ScanState& s, const AirbaseData& ab) {
    if (s.ui.chkReduceSpam && s.ui.chkReduceSpam->Checked()) return;
    const std::string dashes(61, '-');
    s.AddLog(dashes);
    // The figures are the stored mission map metres, so the label says metres.
    s.AddLog("Airfield Name (* custom location)   | Coordinates (x, y) [m]");
    s.AddLog(dashes);
    for (const auto& [key, pos] : ab.AirbaseCoordinates)
        s.AddLog(key + " | " + FormatFloatWidth(10, 0, pos.x) + ", " +
                 FormatFloatWidth(10, 0, pos.y));
    s.AddLog(dashes);
    s.AddLog("");
}
