// The route of a plane or helicopter group: start and end points, first beacon, link units.
// Read in four passes over the route only, one per kind of data.
#include "Airbase.h"
#include "GroupParsers.h"
#include "ParseText.h"
#include "RouteParsers.h"

using namespace parsetext;

namespace {

const std::string_view kCallsign = "[\"callsign\"] = \"";
const std::string_view kTurningPoint = "[\"type\"] = \"Turning Point\",";
const std::string_view kEtaZero = "[\"ETA\"] = 0,";
const std::string_view kTakeOff = "[\"action\"] = \"From ";
const std::string_view kLinkUnit = "[\"linkUnit\"] = ";
const std::string_view kAirdromeId = "[\"airdromeId\"] = ";
const std::string_view kLanding = "[\"action\"] = \"Landing\",";

// A waypoint ends at the first line that stands left of its keys (its end marker).
bool LeavesWaypoint(std::string_view line, int keyColumn) {
    size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && static_cast<int>(first) + 1 < keyColumn;
}

int IdValue(ScanState& s, std::string_view key, std::string_view label) {
    std::string value;
    ValueAfter(s.currentLine, key, 1, value);
    int id = StrToInt(value);
    s.AddLog(std::string(label) + IntToStr(id) + " (line " + LineNo(s) + ")");
    return id;
}

int LinkUnitValue(ScanState& s) {
    return IdValue(s, kLinkUnit, ">>>> LinkUnit = ");
}
int AirdromeValue(ScanState& s) {
    return IdValue(s, kAirdromeId, ">>>> AirdromeID = ");
}

// Only the route's first beacon action counts.
void ReadBeacon(ScanState& s, std::string_view endMarker, TMizGroup& group) {
    while (!LineContains(endMarker, s.currentLine)) {
        if (LineContains(kActivateBeacon, s.currentLine)) {
            while (!LineContains(kActionEnd, s.currentLine) &&
                   !LineContains(endMarker, s.currentLine)) {
                ReadBeaconKey(s, s.currentLine, group, true);
                Advance(s);
            }
            return;
        }
        Advance(s);
    }
}

void ReadAirborneStarts(ScanState& s, std::string_view endMarker, TMizGroup& group) {
    while (!LineContains(endMarker, s.currentLine)) {
        Advance(s);
        if (LineContains(kTurningPoint, s.currentLine)) {
            Advance(s);
            if (LineContains(kEtaZero, s.currentLine)) {
                s.AddLog("Afb Status = " + AfbStatusText(afbAirborne));
                group.AddPoint(TMizRoutePoint(0, "AIR", afbAirborne));
            }
        }
    }
}

// A runway or parking take-off: the link unit on the action line or the three lines after
// it, the airdrome anywhere in the rest of the take-off waypoint.
void ReadAirfieldTakeOff(ScanState& s, const AirbaseData& ab, std::string_view endMarker,
                         TMizGroup& group, int kind, int keyColumn) {
    int link = 0;
    int airdrome = 0;
    bool airdromeFound = false;
    for (int i = 0;; ++i) {
        std::string_view line = s.currentLine;
        if (LineContains(endMarker, line) || (i > 0 && LeavesWaypoint(line, keyColumn))) break;
        if (i < 4 && LineContains(kLinkUnit, line)) link = LinkUnitValue(s);
        if (!airdromeFound && LineContains(kAirdromeId, line)) {
            airdrome = AirdromeValue(s);
            airdromeFound = true;
        }
        if (airdromeFound && i >= 3) break;
        Advance(s);
    }
    group.SetTakeOffLinkUnit(link);
    group.AddPoint(TMizRoutePoint(airdrome, AirfieldNameById(ab, airdrome), kind));
}

void ReadTakeOffs(ScanState& s, const AirbaseData& ab, std::string_view endMarker,
                  TMizGroup& group) {
    std::string text;
    while (!LineContains(endMarker, s.currentLine)) {
        Advance(s);
        int p = KeyPos(s.currentLine, kTakeOff);
        if (p == 0) continue;
        text = CutValue(s.currentLine, p, static_cast<int>(kTakeOff.size()), 2);
        int kind = AfbStatusCode(text);
        s.AddLog("Afb Status = " + AfbStatusText(kind));
        if (kind == afbRunway || kind == afbParkingArea || kind == afbParkingAreaHot)
            ReadAirfieldTakeOff(s, ab, endMarker, group, kind, p);
        else if (kind == afbGroundArea || kind == afbGroundAreaHot)
            group.AddPoint(TMizRoutePoint(0, "TBD", kind));
    }
}

// The landing's airdrome or link unit, whichever comes first in its waypoint.
void ReadLandings(ScanState& s, const AirbaseData& ab, std::string_view endMarker,
                  TMizGroup& group) {
    while (!LineContains(endMarker, s.currentLine)) {
        Advance(s);
        int p = KeyPos(s.currentLine, kLanding);
        if (p == 0) continue;
        s.AddLog("Afb Status = " + AfbStatusText(afbLanding));
        for (;;) {
            std::string_view line = s.currentLine;
            if (LineContains(kAirdromeId, line)) {
                int id = AirdromeValue(s);
                group.AddPoint(TMizRoutePoint(id, AirfieldNameById(ab, id), afbLanding));
                break;
            }
            if (LineContains(kLinkUnit, line)) {
                int link = LinkUnitValue(s);
                group.SetLandingLinkUnit(link);
                group.AddPoint(TMizRoutePoint(link, LinkUnitNameById(s, link), afbLanding));
                break;
            }
            if (LineContains(endMarker, line) || LeavesWaypoint(line, p)) {
                // A landing without a place still ends the route.
                group.AddPoint(TMizRoutePoint(0, AirfieldNameById(ab, 0), afbLanding));
                break;
            }
            Advance(s);
        }
    }
}

}  // namespace

void ReadBeaconKey(ScanState& s, std::string_view line, TMizGroup& group, bool logMode) {
    std::string value;
    if (ValueAfter(line, kName, 2, value)) {
        group.SetBeaconName(value);
    } else if (ValueAfter(line, kCallsign, 2, value)) {
        group.SetBeaconSign(value);
        s.AddLog("_BeaconSign = " + group.GetBeaconSign());
    } else if (ValueAfter(line, kChannel, 1, value)) {
        group.SetBeaconChannel(StrToInt(value));
    } else if (ValueAfter(line, kModeChannel, 2, value)) {
        group.SetBeaconMode(value);
        if (logMode) s.AddLog("_BeaconMode = " + group.GetBeaconMode());
    }
}

void ParseRoute(ScanState& s, const AirbaseData& ab, std::string_view endMarker, TMizGroup& group) {
    group.ClearPoints();
    const int start = s.lineIndex;
    ReadBeacon(s, endMarker, group);
    s.SetCursor(start);
    ReadAirborneStarts(s, endMarker, group);
    s.SetCursor(start);
    ReadTakeOffs(s, ab, endMarker, group);
    s.SetCursor(start);
    ReadLandings(s, ab, endMarker, group);
}
