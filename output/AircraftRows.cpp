#include "DetailsWriter.h"
#include "StartEndColumns.h"
#include "SysUtils.h"

namespace {

// Which placeholder of the start half the unit's nearest airbase replaces: the name the
// route reader gives a ground start ("TBD") or an airborne start ("AIR"). Only that
// placeholder is touched, so an airfield, ship or landing name holding those letters stays
// as it is, and one replacement is made, so an airbase name holding "AIR" cannot bring
// "TBD" back.
enum class Placeholder { none, tbd, air };

bool HalfContains(const StartEndHalf& h, std::string_view text) {
    return LineContains(text, h.kind) || LineContains(text, h.id) || LineContains(text, h.name);
}

Placeholder StartPlaceholder(const TMizGroup& g) {
    int kind = g.PointRef(1).GetKind();
    if (kind == afbGroundArea || kind == afbGroundAreaHot) return Placeholder::tbd;
    if (kind == afbAirborne) return Placeholder::air;
    return Placeholder::none;
}

// The first field of the half that holds the placeholder, or null.
std::string* FieldWith(StartEndHalf& h, std::string_view text) {
    for (std::string* f : {&h.kind, &h.id, &h.name})
        if (LineContains(text, *f)) return f;
    return nullptr;
}

}  // namespace

void WriteAircraftRows(DetailsWriter& w, const TMizGroup& g, bool plane) {
    const StartEndColumns cols = BuildStartEndString(w.s, g);
    const Placeholder placeholder = StartPlaceholder(g);
    const std::string_view placeholderText = placeholder == Placeholder::tbd ? "TBD" : "AIR";
    const bool replaces =
        placeholder != Placeholder::none && HalfContains(cols.start, placeholderText);

    // Group-wide texts, made once.
    std::string groupStartEnd = cols.Text();
    std::string com = FloatToStrF(g.GetFrequency(), TFloatFormat::ffFixed, 7, 2) + " MHz";
    std::string tail;
    if (plane && g.GetBeaconChannel() >= 1)
        AppendField(tail,
                    g.GetBeaconSign() + " - " + IntToStr(g.GetBeaconChannel()) + g.GetBeaconMode());
    else
        tail = ";";
    tail += ";;";

    const int u = g.GetUnitCount();
    for (int j = 1; j <= u; ++j) {
        const TMizUnit& unit = g.UnitRef(j);
        const bool first = w.FirstUnit(j);
        w.BeginRow();
        if (!first) {
            w.row += ";;;;;;";
        } else if (replaces) {
            // The nearest airbase is looked up only for rows that show it.
            StartEndHalf start = cols.start;
            std::string* field = FieldWith(start, placeholderText);
            std::string nearest = BuildNearestAirbaseString(w.ab, unit.GetStartPos());
            *field = placeholder == Placeholder::tbd ? ReplaceTBD(*field, nearest)
                                                     : ReplaceAIR(*field, nearest);
            start.AppendTo(w.row);
            cols.end.AppendTo(w.row);
        } else {
            w.row += groupStartEnd;
        }
        w.AppendUnitAndId(j, u, unit.GetUnitId());
        if (first) AppendFieldText(w.row, unit.GetType());
        w.row += ';';
        if (unit.HasNvg()) w.row += "NVG";
        w.row += ';';
        const std::string& parking = unit.GetParking();
        if (parking.empty()) {
            w.row += "-;";
        } else if (parking.find(';') != std::string::npos) {
            AppendField(w.row, "'" + parking + "'");
        } else {
            w.row += '\'';
            w.row += parking;
            w.row += "';";
        }
        AppendField(w.row, unit.GetName());
        AppendField(w.row, unit.GetLivery());
        AppendField(w.row, unit.GetCallsign());
        AppendField(w.row, unit.GetSkill());
        w.row += com;
        w.row += ';';
        w.row += tail;
        w.EndRow();
    }
}
