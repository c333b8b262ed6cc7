// One unit entry of a vehicle group; TACAN beacons are read in detail.
#include "MizCountry.h"
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

// Reads from the unit's header until end.At reports the unit's own end marker or the table's end,
// leaving the scan on that line for the caller to check. Only a TACAN beacon gets more than the
// defaults set below; any other vehicle comes back with its category and TACAN false.
TMizUnit ParseVehicleUnit(ScanState& s, int k, const UnitEntryEnd& end) {
    TMizUnit unit;
    unit.SetTacan(false);
    unit.SetCategory(catVehicle);
    bool tacanSeen = false;
    double x = 0;
    double y = 0;
    std::string value;
    while (!end.At(s.currentLine)) {
        std::string_view line = s.currentLine;
        // The whole key, value and trailing comma must match, so a type written any other way is
        // not taken as a beacon.
        if (line.find("[\"type\"] = \"TACAN_beacon\",") != std::string_view::npos) {
            tacanSeen = true;
            s.AddLog(">>>> Found 'TACAN' at line " + LineNo(s));
            unit.SetTacan(true);
            unit.SetType("TACAN_beacon");
        } else if (!tacanSeen) {
            // Values count only after the beacon's type line.
        } else if (ValueAfter(line, "[\"unitId\"] = ", 1, value)) {
            TakeUnitId(s, unit, value,
                       "the TACAN's ID             = ", "the TACAN's ID             = ");
        } else if (ValueAfter(line, "[\"name\"] = \"", 2, value)) {
            value = ResolveDictName(s, std::move(value));
            s.AddLog("the TACAN's name           = '" + value + "'");
            unit.SetName(std::move(value));
        } else if (ValueAfter(line, "[\"x\"] = ", 1, value)) {
            x = StrToFloat(value);
            s.AddLog("the TACAN's 'pos-x' is     = '" + WholeNumber(x) + "'");
        } else if (ValueAfter(line, "[\"y\"] = ", 1, value)) {
            y = StrToFloat(value);
            s.AddLog("the TACAN's 'pos-y' is     = '" + WholeNumber(y) + "'");
        }
        Advance(s);
    }
    s.AddLog("'end-of-unit [" + IntToStr(k) + "]' detected at line " + LineNo(s));
    // A beacon whose x and y both stay 0, whether read as 0 or never found, gets no site position.
    if (tacanSeen && (x != 0 || y != 0)) {
        unit.SetSitePos(Coord{x, y});
        s.AddLog("the TACAN's 'position' is (x, y) = " + WholeNumber(x) + ", " + WholeNumber(y));
    }
    return unit;
}
