// Group entries of ground vehicles: the group's own keys, its units table and the beacon
// data of every ActivateBeacon action in the group.
#include "GroupParsers.h"
#include "MizCountry.h"
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

const std::string_view kCallsign = "[\"callsign\"] = \"";

// From the line holding the action word to the action's end. It also stops on the group's
// end, so a stray action word (in a name, say) never reads into the next group.
void ReadBeaconBlock(ScanState& s, std::string_view groupEnd, int column, TMizGroup& beacon) {
    std::string value;
    while (!LineContains(kActionEnd, s.currentLine) &&
           !KeyAtColumn(s.currentLine, groupEnd, column)) {
        std::string_view line = s.currentLine;
        if (ValueAfter(line, kName, 2, value)) {
            beacon.SetBeaconName(value);
            s.AddLog("_BeaconName    = " + beacon.GetBeaconName());
        } else if (ValueAfter(line, kCallsign, 2, value)) {
            beacon.SetBeaconSign(value);
            s.AddLog("_BeaconSign    = " + beacon.GetBeaconSign());
        } else if (ValueAfter(line, kChannel, 1, value)) {
            try {
                int channel = StrToInt(value);
                if (channel >= 1) {
                    beacon.SetBeaconChannel(channel);
                    s.AddLog("_BeaconChannel = " + IntToStr(beacon.GetBeaconChannel()));
                }
            } catch (const std::exception&) {
                s.AddLog("Never mind ...");
            }
        } else if (ValueAfter(line, kModeChannel, 2, value)) {
            beacon.SetBeaconMode(value);
            s.AddLog("_BeaconMode = " + beacon.GetBeaconMode());
        }
        Advance(s);
    }
}

}  // namespace

TMizGroup ParseVehicleGroup(ScanState& s, AirbaseData& ab, int, std::string_view endMarker,
                            int category, int column) {
    TMizGroup result;
    TMizGroup unitsGroup;
    TMizGroup beacon;
    std::string name = "undefined";
    bool hidden = false;
    bool lateActivation = false;
    std::string prefix;
    int keyColumn = 0;
    std::string value;
    auto atEnd = [&] { return KeyAtColumn(s.currentLine, endMarker, column); };
    while (!atEnd()) {
        // The first key line fixes the key column; an entry without keys ends here.
        if (prefix.empty() && !FindFirstKeyLine(s, endMarker, column, prefix, keyColumn)) break;
        std::string_view line = s.currentLine;
        if (LineContains(kActivateBeacon, line)) {
            ReadBeaconBlock(s, endMarker, column, beacon);
            if (atEnd()) break;
        } else if (ValueAtColumn(line, kName, keyColumn, 2, value)) {
            name = ResolveDictName(s, std::move(value));
            s.AddLog(">>>> 'name' of the vehicle group: '" + name + "' (at line " + LineNo(s) +
                     ")");
        } else if (ValueAtColumn(line, kHidden, keyColumn, 1, value)) {
            hidden = value == "true";
        } else if (ValueAtColumn(line, kLateActivation, keyColumn, 1, value)) {
            lateActivation = value == "true";
        } else if (KeyAtColumn(line, kUnits, keyColumn) &&
                   !OpensEmptyTable(line, kUnits, keyColumn)) {
            s.AddLog("'units' detected at line " + LineNo(s));
            int unitsColumn = static_cast<int>(line.find('[')) + 1;
            result = ParseUnitsBlock(s, ab, kUnitsEnd, unitsColumn, unitsGroup, category);
            s.AddLog("'end-of-units' detected at line " + LineNo(s));
        }
        Advance(s);
    }
    result.SetBeaconName(beacon.GetBeaconName());
    result.SetBeaconSign(beacon.GetBeaconSign());
    result.SetBeaconChannel(beacon.GetBeaconChannel());
    result.SetBeaconMode(beacon.GetBeaconMode());
    result.SetName(std::move(name));
    result.SetHidden(hidden);
    result.SetLateActivation(lateActivation);
    return result;
}
