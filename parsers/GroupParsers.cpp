// Group entries of planes, helicopters, ships, statics and ground vehicles: the group's own
// keys, its route (or a vehicle group's beacon actions) and its units table.
#include "GroupParsers.h"

#include "MizCountry.h"
#include "ParseText.h"
#include "RouteParsers.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

const std::string_view kRoute = "[\"route\"] = ";
const std::string_view kFrequency = "[\"frequency\"] = ";
const std::string_view kTasks = "[\"tasks\"] = ";
const std::string_view kRouteEnd = "}, -- end of [\"route\"]";
const std::string_view kCallsign = "[\"callsign\"] = \"";

enum class GroupKind { Aircraft, Ship, Static, Vehicle };

// What every group parser reads of the group's own keys.
struct GroupKeys {
    std::string name = "undefined";
    bool hidden = false;
    bool lateActivation = false;
    float frequency = 0;
};

const char* NameLabel(GroupKind kind) {
    switch (kind) {
        case GroupKind::Ship:
            return ">>>> 'name' of the ship group: '";
        case GroupKind::Static:
            return ">>>> 'name' of the static group: '";
        case GroupKind::Vehicle:
            return ">>>> 'name' of the vehicle group: '";
        default:
            return ">>>> 'name' of the group: '";
    }
}

// The ship group walks its route itself and hands its first tasks line to the tasks reader,
// which reads on to the route's end. A route ended by its group's end lacks its own end
// line, which stops the scan.
void ReadShipRoute(ScanState& s, const BlockFence& group, TMizGroup& working) {
    const int start = s.lineIndex;
    const BlockFence route{kRouteEnd, &group};
    while (!AtFence(&route, s.currentLine)) {
        Advance(s);
        if (LineContains(kTasks, s.currentLine)) ParseShipTasks(s, kRouteEnd, working, &group);
    }
    if (!LineContains(kRouteEnd, s.currentLine)) MissingEndLine(s, start, "route", kRouteEnd);
}

// From the line holding the action word to the action's end. It also stops on the group's
// end, so a stray action word (in a name, say) never reads into the next group.
template <typename AtGroupEnd>
void ReadBeaconBlock(ScanState& s, AtGroupEnd atGroupEnd, TMizGroup& beacon) {
    std::string value;
    while (!LineContains(kActionEnd, s.currentLine) && !atGroupEnd()) {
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

TMizGroup ParseGroup(ScanState& s, AirbaseData& ab, std::string_view endMarker, int category,
                     int column, const BlockFence* outer, GroupKind kind) {
    TMizGroup result;
    TMizGroup working;
    GroupKeys keys;
    std::string prefix;
    int keyColumn = 0;
    std::string value;
    const bool readsRoute = kind == GroupKind::Aircraft || kind == GroupKind::Ship;
    // The blocks inside end with the group; the group itself also ends where the next entry
    // of its list begins, should its own end line be missing. Either way no block reads into
    // the next group, and a missing end line is raised on the line where its block began.
    const BlockFence group{endMarker, outer, column - 1};
    const int header = s.lineIndex;
    auto atEnd = [&] {
        return AtFence(&group, s.currentLine) ||
               (s.lineIndex != header &&
                IsEntryHeader(s.currentLine, static_cast<size_t>(column - 1)));
    };
    while (!atEnd()) {
        // The first key line fixes the key column; an entry without keys ends here.
        if (prefix.empty() && !FindFirstKeyLine(s, atEnd, prefix, keyColumn)) break;
        std::string_view line = s.currentLine;
        // A table written on one line holds nothing and has no end marker to read to.
        if (kind == GroupKind::Vehicle && LineContains(kActivateBeacon, line)) {
            // A vehicle group's route is read line by line for its beacon actions.
            ReadBeaconBlock(s, atEnd, working);
            if (atEnd()) break;
        } else if (readsRoute && KeyAtColumn(line, kRoute, keyColumn) &&
                   !OpensEmptyTable(line, kRoute, keyColumn)) {
            if (kind == GroupKind::Aircraft)
                ParseRoute(s, ab, kRouteEnd, working, &group);
            else
                ReadShipRoute(s, group, working);
            if (atEnd()) break;
        } else if (ValueAtColumn(line, kName, keyColumn, 2, value)) {
            keys.name = ResolveDictName(s, std::move(value));
            s.AddLog(NameLabel(kind) + keys.name + "' (at line " + LineNo(s) + ")");
        } else if (ValueAtColumn(line, kHidden, keyColumn, 1, value)) {
            keys.hidden = value == "true";
        } else if (ValueAtColumn(line, kLateActivation, keyColumn, 1, value)) {
            keys.lateActivation = value == "true";
        } else if (KeyAtColumn(line, kUnits, keyColumn) &&
                   !OpensEmptyTable(line, kUnits, keyColumn)) {
            if (kind == GroupKind::Ship) {
                result = ParseUnitsBlock(s, ab, kUnitsEnd, keyColumn, working, catShip, &group);
            } else {
                const bool logUnits = kind == GroupKind::Static || kind == GroupKind::Vehicle;
                int unitsColumn = static_cast<int>(line.find('[')) + 1;
                if (logUnits) s.AddLog("'units' detected at line " + LineNo(s));
                result = ParseUnitsBlock(s, ab, kUnitsEnd, unitsColumn, working, category, &group);
                if (logUnits) s.AddLog("'end-of-units' detected at line " + LineNo(s));
            }
            if (atEnd()) break;
        } else if (kind == GroupKind::Aircraft &&
                   ValueAtColumn(line, kFrequency, keyColumn, 1, value)) {
            keys.frequency = static_cast<float>(StrToFloat(value));
        }
        Advance(s);
    }
    // Ended by the next entry or a block around it: the group's own end line is missing.
    if (!KeyAtColumn(s.currentLine, endMarker, column))
        MissingEndLine(s, header, "group", endMarker);

    if (kind == GroupKind::Aircraft) {
        for (int i = 1; i <= working.GetPointCount(); ++i)
            result.AddPoint(working.PointRef(i));
        result.SetTakeOffLinkUnit(working.GetTakeOffLinkUnit());
        result.SetLandingLinkUnit(working.GetLandingLinkUnit());
    }
    if (kind != GroupKind::Static) {
        result.SetBeaconName(working.GetBeaconName());
        result.SetBeaconSign(working.GetBeaconSign());
        result.SetBeaconChannel(working.GetBeaconChannel());
        result.SetBeaconMode(working.GetBeaconMode());
    }
    if (kind == GroupKind::Ship) {
        result.SetIclsName(working.GetIclsName());
        result.SetIclsChannel(working.GetIclsChannel());
    }
    result.SetName(std::move(keys.name));
    result.SetHidden(keys.hidden);
    result.SetLateActivation(keys.lateActivation);
    if (kind == GroupKind::Aircraft) result.SetFrequency(keys.frequency);
    return result;
}

}  // namespace

TMizGroup ParseAircraftGroup(ScanState& s, AirbaseData& ab, int, std::string_view endMarker,
                             int category, int column, const BlockFence* outer) {
    return ParseGroup(s, ab, endMarker, category, column, outer, GroupKind::Aircraft);
}

TMizGroup ParseShipGroup(ScanState& s, AirbaseData& ab, int, std::string_view endMarker,
                         int category, int column, const BlockFence* outer) {
    return ParseGroup(s, ab, endMarker, category, column, outer, GroupKind::Ship);
}

TMizGroup ParseStaticGroup(ScanState& s, AirbaseData& ab, int, std::string_view endMarker,
                           int category, int column, const BlockFence* outer) {
    return ParseGroup(s, ab, endMarker, category, column, outer, GroupKind::Static);
}

TMizGroup ParseVehicleGroup(ScanState& s, AirbaseData& ab, int, std::string_view endMarker,
                            int category, int column, const BlockFence* outer) {
    return ParseGroup(s, ab, endMarker, category, column, outer, GroupKind::Vehicle);
}
