/*
 * Builds the start and end halves of the airplane and helicopter start/end columns from a group's
 * route points. BuildStartEndString reads one or two points and passes each one to the builder for
 * its kind. A half that no builder fills keeps its defaults "..", "-" and "--", which are written
 * as "..;-;--;".
 */
#include "StartEndColumns.h"

#include "Airbase.h"
#include "CsvField.h"
#include "GroupParsers.h"
#include "RouteParsers.h"
#include "SysUtils.h"

namespace {

StartEndHalf Half(std::string kind, int id, std::string name) {
    return StartEndHalf{std::move(kind), IntToStr(id), std::move(name)};
}

}  // namespace

void StartEndHalf::AppendTo(std::string& row) const {
    AppendField(row, kind);
    AppendField(row, id);
    AppendField(row, name);
}

std::string StartEndHalf::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

void StartEndColumns::AppendTo(std::string& row) const {
    start.AppendTo(row);
    end.AppendTo(row);
}

std::string StartEndColumns::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

StartEndHalf BuildAirborneString(ScanState& s, const TMizRoutePoint& point) {
    if (point.GetKind() == afbAirborne)
        return Half(AfbStatusText(point.GetKind()), point.GetId(), point.GetName());
    // A point of any other kind is reported through AddLogAlways and yields the default half.
    s.AddLogAlways("Ooops: " + AfbStatusText(point.GetKind()) + " in 'BuildAirborneString'");
    return StartEndHalf{};
}

StartEndHalf BuildTakeOffString(ScanState& s, const TMizGroup& group, const TMizRoutePoint& point) {
    int kind = point.GetKind();
    switch (kind) {
        case afbRunway:
        case afbParkingArea:
        case afbParkingAreaHot:
            // A runway or parking start names the ship or FARP it starts from.
            if (group.GetTakeOffLinkUnit() > 0)
                return Half(AfbStatusText(kind), group.GetTakeOffLinkUnit(),
                            LinkUnitNameById(s, group.GetTakeOffLinkUnit()));
            // Without a linked unit, a runway or parking start is written like a ground start,
            // with the point's own ID and name.
            [[fallthrough]];
        case afbGroundArea:
        case afbGroundAreaHot:
            return Half(AfbStatusText(kind), point.GetId(), point.GetName());
        // Any other kind, airborne and landing included, is logged and gives the default half.
        default:
            s.AddLogAlways("Ooops: '" + AfbStatusText(kind) + "' in 'BuildTakeOffString'");
            return StartEndHalf{};
    }
}

StartEndHalf BuildLandingString(ScanState& s, const TMizGroup& group, const TMizRoutePoint& point) {
    if (point.GetKind() != afbLanding) {
        s.AddLogAlways("Ooops: " + AfbStatusText(point.GetKind()) + " in 'BuildLandingString'");
        return StartEndHalf{};
    }
    // The end half always reads "Landing"; a linked ship or FARP replaces the point's own ID and
    // name.
    if (group.GetLandingLinkUnit() > 0)
        return Half("Landing", group.GetLandingLinkUnit(),
                    LinkUnitNameById(s, group.GetLandingLinkUnit()));
    return Half("Landing", point.GetId(), point.GetName());
}

StartEndColumns BuildStartEndString(ScanState& s, const TMizGroup& group) {
    StartEndColumns cols;
    int n = group.GetPointCount();
    // A single point fills one half: an airborne or take-off kind fills the start, a landing fills
    // the end, and afbNone leaves both halves at their defaults.
    if (n == 1) {
        const TMizRoutePoint& p = group.PointRef(1);
        switch (p.GetKind()) {
            case afbAirborne:
                cols.start = BuildAirborneString(s, p);
                break;
            case afbLanding:
                cols.end = BuildLandingString(s, group, p);
                break;
            case afbNone:
                break;
            default:
                cols.start = BuildTakeOffString(s, group, p);
                break;
        }
    } else if (n == 2) {
        const TMizRoutePoint& p1 = group.PointRef(1);
        if (p1.GetKind() == afbAirborne)
            cols.start = BuildAirborneString(s, p1);
        else if (p1.GetKind() != afbLanding)
            cols.start = BuildTakeOffString(s, group, p1);
        const TMizRoutePoint& p2 = group.PointRef(2);
        if (p2.GetKind() == afbLanding) cols.end = BuildLandingString(s, group, p2);
    }
    return cols;
}

std::string BuildNearestAirbaseString(const AirbaseData& ab, Coord position) {
    return NearestAirbase(ab, position);
}

std::string ReplaceTBD(std::string_view text, std::string_view airbase) {
    return ReplaceFirst(text, "TBD", airbase);
}

std::string ReplaceAIR(std::string_view text, std::string_view airbase) {
    return ReplaceFirst(text, "AIR", airbase);
}
