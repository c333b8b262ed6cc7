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
const std::string_view kEta = "[\"ETA\"] = ";
const std::string_view kEtaZero = "[\"ETA\"] = 0,";
const std::string_view kTakeOff = "[\"action\"] = \"From ";
const std::string_view kLinkUnit = "[\"linkUnit\"] = ";
const std::string_view kHelipadId = "[\"helipadId\"] = ";
const std::string_view kAirdromeId = "[\"airdromeId\"] = ";
const std::string_view kLanding = "[\"action\"] = \"Landing\",";
const std::string_view kEntryEnd = "}, -- end of [";

// The route's lines from its key line on. Every pass tests each line for the route's end, so
// the end line is looked up once; a pass that strays past it (a malformed route) searches
// for the marker as before. The search also stops on the first end marker of the blocks
// around the route (its group's end line, say), so a route without its own end line is
// found out before any pass reads into the next group.
struct Route {
    BlockFence fence;
    int start = 0;
    int end = -1;  // first line from start on that ends the route; -1 for none

    bool EndsAt(int index, std::string_view line) const {
        if (end >= 0 && index <= end) return index == end;
        return AtFence(&fence, line);
    }
    bool EndsAt(const ScanState& s) const { return EndsAt(s.lineIndex, s.currentLine); }
};

Route FindRoute(const ScanState& s, std::string_view endMarker, const BlockFence* outer) {
    Route r{{endMarker, outer}, s.lineIndex};
    for (int i = r.start; i < s.missionLines.Count(); ++i) {
        if (AtFence(&r.fence, s.missionLines[i])) {
            r.end = i;
            break;
        }
    }
    return r;
}

// The lines of one waypoint, [first, end): from the line after its header `[N] = ` to its
// own end line "}, -- end of [N]" at the header's column. A text written over several lines
// may start its later lines left of the waypoint's keys, so no other line ends it. Without
// a header it starts after the end of the waypoint before it (or after the route's key line)
// and ends at the first entry end left of its keys. The route's end marker ends it in any
// case.
struct Waypoint {
    int first = 0;
    int end = 0;
};

Waypoint FindWaypoint(ScanState& s, const Route& route, int action, int keyColumn) {
    const size_t keys = static_cast<size_t>(keyColumn - 1);
    Waypoint w{route.start + 1, action};
    std::string headerEnd;
    size_t headerColumn = 0;
    for (int i = action - 1; i > route.start; --i) {
        std::string_view line = s.missionLines[i];
        size_t c = line.find_first_not_of(" \t");
        if (c == std::string_view::npos || c >= keys) continue;
        if (IsEntryHeader(line, c)) {
            w.first = i + 1;
            headerColumn = c;
            headerEnd = EntryEndMarker(line.substr(c + 1, line.find(']', c) - c - 1));
            break;
        }
        if (line.compare(c, kEntryEnd.size(), kEntryEnd) == 0) {  // the waypoint before
            w.first = i + 1;
            break;
        }
    }
    for (int i = action + 1;; ++i) {
        // A route that never ends runs out of text as the cursor would.
        if (i >= s.missionLines.Count()) s.SetCursor(i);
        std::string_view line = s.missionLines[i];
        bool closes = headerEnd.empty()
                          ? line.find(kEntryEnd) < keys
                          : line.size() >= headerColumn + headerEnd.size() &&
                                line.compare(headerColumn, headerEnd.size(), headerEnd) == 0;
        if (closes || route.EndsAt(i, line)) {
            w.end = i;
            return w;
        }
    }
}

// Where a waypoint lies: the lines of its first airdrome ID, link unit and helipad, -1 for
// none. A key at the waypoint's own key column wins over one in a table inside it.
struct PlaceLines {
    int airdrome = -1;
    int linkUnit = -1;
    int helipad = -1;
};

// Keeps line i in found when it holds key and found holds none yet, or holds it only deeper
// than the waypoint's key column.
void TakeKeyLine(const ScanState& s, int& found, std::string_view line, int i, std::string_view key,
                 int keyColumn) {
    int p = KeyPos(line, key);
    if (p == 0) return;
    if (found < 0 || (p == keyColumn && KeyPos(s.missionLines[found], key) != keyColumn)) found = i;
}

PlaceLines FindPlace(const ScanState& s, const Waypoint& w, int keyColumn) {
    PlaceLines place;
    for (int i = w.first; i < w.end; ++i) {
        std::string_view line = s.missionLines[i];
        // All three keys end in `"] = ` after "Id" or "Unit".
        if (line.find("\"] = ") == std::string_view::npos) continue;
        TakeKeyLine(s, place.airdrome, line, i, kAirdromeId, keyColumn);
        TakeKeyLine(s, place.linkUnit, line, i, kLinkUnit, keyColumn);
        TakeKeyLine(s, place.helipad, line, i, kHelipadId, keyColumn);
    }
    return place;
}

// The waypoint's ETA is 0, wherever its line stands among the waypoint's keys.
bool EtaIsZero(const ScanState& s, const Waypoint& w, int keyColumn) {
    int eta = -1;
    for (int i = w.first; i < w.end; ++i)
        TakeKeyLine(s, eta, s.missionLines[i], i, kEta, keyColumn);
    return eta >= 0 && LineContains(kEtaZero, s.missionLines[eta]);
}

// The integer after key on line i. A value that is no integer stops the run on its own line.
int IdOn(ScanState& s, int i, std::string_view key) {
    std::string value;
    ValueAfter(s.missionLines[i], key, 1, value);
    try {
        return StrToInt(value);
    } catch (const EConvertError&) {
        s.SetCursor(i);
        throw;
    }
}

// IdOn, logged as label with that line's number.
int IdValue(ScanState& s, int i, std::string_view key, std::string_view label) {
    const int id = IdOn(s, i, key);
    s.AddLog(std::string(label) + IntToStr(id) + " (line " + IntToStr(i + 1) + ")");
    return id;
}

// The line whose value names the waypoint's ship or FARP, -1 for none. A helipad names it as
// a link unit does and stands in for a link unit that is not written or names no unit (0).
struct LinkLine {
    int line = -1;
    std::string_view key;
};

LinkLine FindLink(ScanState& s, const PlaceLines& lines) {
    if (lines.linkUnit >= 0 && lines.helipad >= 0 && IdOn(s, lines.linkUnit, kLinkUnit) <= 0)
        return {lines.helipad, kHelipadId};
    if (lines.linkUnit >= 0) return {lines.linkUnit, kLinkUnit};
    if (lines.helipad >= 0) return {lines.helipad, kHelipadId};
    return {};
}

int LinkValue(ScanState& s, const LinkLine& link) {
    return IdValue(s, link.line, link.key, ">>>> LinkUnit = ");
}
int AirdromeValue(ScanState& s, int line) {
    return IdValue(s, line, kAirdromeId, ">>>> AirdromeID = ");
}

// The airdrome and link unit of a take-off waypoint, logged in the order of their lines.
struct Place {
    int airdrome = 0;
    int link = 0;
};

Place ReadTakeOffPlace(ScanState& s, const Waypoint& w, int keyColumn) {
    const PlaceLines lines = FindPlace(s, w, keyColumn);
    const LinkLine link = FindLink(s, lines);
    Place place;
    const bool linkFirst = link.line >= 0 && (lines.airdrome < 0 || link.line < lines.airdrome);
    if (linkFirst) place.link = LinkValue(s, link);
    if (lines.airdrome >= 0) place.airdrome = AirdromeValue(s, lines.airdrome);
    if (link.line >= 0 && !linkFirst) place.link = LinkValue(s, link);
    return place;
}

// Only the route's first beacon action counts.
void ReadBeacon(ScanState& s, const Route& route, TMizGroup& group) {
    while (!route.EndsAt(s)) {
        if (LineContains(kActivateBeacon, s.currentLine)) {
            while (!LineContains(kActionEnd, s.currentLine) && !route.EndsAt(s)) {
                ReadBeaconKey(s, s.currentLine, group, true);
                Advance(s);
            }
            return;
        }
        Advance(s);
    }
}

// A turning point whose ETA is 0 starts the group in the air. The pass goes on after the
// waypoint.
void ReadAirborneStarts(ScanState& s, const Route& route, TMizGroup& group) {
    while (!route.EndsAt(s)) {
        Advance(s);
        const int p = KeyPos(s.currentLine, kTurningPoint);
        if (p == 0) continue;
        const Waypoint w = FindWaypoint(s, route, s.lineIndex, p);
        if (EtaIsZero(s, w, p)) {
            s.AddLog("Afb Status = " + AfbStatusText(afbAirborne));
            group.AddPoint(TMizRoutePoint(0, "AIR", afbAirborne));
        }
        s.SetCursor(w.end);
    }
}

// A runway or parking take-off: the airdrome, and the ship or FARP it starts from, wherever
// they stand in the take-off waypoint. The pass goes on after the waypoint.
void ReadAirfieldTakeOff(ScanState& s, const AirbaseData& ab, const Route& route, TMizGroup& group,
                         int kind, int keyColumn) {
    const Waypoint w = FindWaypoint(s, route, s.lineIndex, keyColumn);
    const Place place = ReadTakeOffPlace(s, w, keyColumn);
    group.SetTakeOffLinkUnit(place.link);
    group.AddPoint(TMizRoutePoint(place.airdrome, AirfieldNameById(ab, place.airdrome), kind));
    s.SetCursor(w.end);
}

void ReadTakeOffs(ScanState& s, const AirbaseData& ab, const Route& route, TMizGroup& group) {
    std::string text;
    while (!route.EndsAt(s)) {
        Advance(s);
        int p = KeyPos(s.currentLine, kTakeOff);
        if (p == 0) continue;
        text = CutValue(s.currentLine, p, static_cast<int>(kTakeOff.size()), 2);
        int kind = AfbStatusCode(text);
        s.AddLog("Afb Status = " + AfbStatusText(kind));
        if (kind == afbRunway || kind == afbParkingArea || kind == afbParkingAreaHot)
            ReadAirfieldTakeOff(s, ab, route, group, kind, p);
        else if (kind == afbGroundArea || kind == afbGroundAreaHot)
            group.AddPoint(TMizRoutePoint(0, "TBD", kind));
    }
}

// A landing is named by the first of its airdrome and link unit lines that comes in its
// waypoint; a link that names no unit gives way to the airdrome.
void ReadLandings(ScanState& s, const AirbaseData& ab, const Route& route, TMizGroup& group) {
    while (!route.EndsAt(s)) {
        Advance(s);
        int p = KeyPos(s.currentLine, kLanding);
        if (p == 0) continue;
        s.AddLog("Afb Status = " + AfbStatusText(afbLanding));
        const Waypoint w = FindWaypoint(s, route, s.lineIndex, p);
        const PlaceLines lines = FindPlace(s, w, p);
        const LinkLine link = FindLink(s, lines);
        // The line a link unit 0 stands on keeps its place when a helipad stands in for it.
        const int linkAt = lines.linkUnit >= 0 ? lines.linkUnit : lines.helipad;
        int unit = 0;
        if (link.line >= 0 && (lines.airdrome < 0 || linkAt < lines.airdrome))
            unit = LinkValue(s, link);
        if (unit > 0 || (link.line >= 0 && lines.airdrome < 0)) {
            group.SetLandingLinkUnit(unit);
            group.AddPoint(TMizRoutePoint(unit, LinkUnitNameById(s, unit), afbLanding));
        } else {
            // A landing without a place still ends the route.
            const int id = lines.airdrome >= 0 ? AirdromeValue(s, lines.airdrome) : 0;
            group.AddPoint(TMizRoutePoint(id, AirfieldNameById(ab, id), afbLanding));
        }
        s.SetCursor(w.end);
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

void ParseRoute(ScanState& s, const AirbaseData& ab, std::string_view endMarker, TMizGroup& group,
                const BlockFence* outer) {
    group.ClearPoints();
    const Route route = FindRoute(s, endMarker, outer);
    // Ended by a block around it: the route's own end line is missing.
    if (route.end >= 0 && !LineContains(endMarker, s.missionLines[route.end]))
        MissingEndLine(s, route.start, "route", endMarker);
    ReadBeacon(s, route, group);
    s.SetCursor(route.start);
    ReadAirborneStarts(s, route, group);
    s.SetCursor(route.start);
    ReadTakeOffs(s, ab, route, group);
    s.SetCursor(route.start);
    ReadLandings(s, ab, route, group);
}
