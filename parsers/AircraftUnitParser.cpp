// One unit entry of a plane or helicopter group.
#include "NvgEquipment.h"
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

const std::string_view kUnitId = "[\"unitId\"] = ";
const std::string_view kCallsign = "[\"callsign\"] =";
const std::string_view kParking = "[\"parking_id\"] = \"";
const std::string_view kSkill = "[\"skill\"] = \"";
const std::string_view kLivery = "[\"livery_id\"] = \"";
const std::string_view kType = "[\"type\"] = \"";
const std::string_view kX = "[\"x\"] = ";
const std::string_view kY = "[\"y\"] = ";
const std::string_view kCallsignEnd = "}, -- end of [\"callsign\"]";

// The start position is read only for ground and air starts.
bool ReadsStartPos(const TMizGroup& group) {
    int kind = group.PointRef(1).GetKind();
    return kind == afbGroundArea || kind == afbGroundAreaHot || kind == afbAirborne;
}

// A callsign is either a plain number on its key line or a table whose name line holds it.
// The table's name is looked for among its next nine lines, but not past the table's end.
void ReadCallsign(ScanState& s, TMizUnit& unit, std::string_view line, int keyPos) {
    const int count = s.missionLines.Count();
    int next = s.lineIndex + 1;
    if (next < count && s.missionLines[next].find('{') != std::string_view::npos) {
        for (int i = next; i <= s.lineIndex + 9 && i < count; ++i) {
            std::string_view tableLine = s.missionLines[i];
            std::string value;
            if (ValueAfter(tableLine, kName, 2, value)) {
                value = ResolveDictName(s, std::move(value));
                s.AddLog("the unit's callsign is     = '" + value + "'");
                unit.SetCallsign(std::move(value));
                return;
            }
            if (tableLine.find(kCallsignEnd) != std::string_view::npos) return;
        }
        return;
    }
    // The plain form keeps the blank after "=" and is put between apostrophes.
    std::string value = "'" + CutValue(line, keyPos, static_cast<int>(kCallsign.size()), 1) + "'";
    s.AddLog("the unit's callsign is     = '" + value + "'");
    unit.SetCallsign(std::move(value));
}

}  // namespace

TMizUnit ParseAircraftUnit(ScanState& s, int k, const UnitEntryEnd& end, const TMizGroup& group) {
    TMizUnit unit;
    std::string prefix;
    int keyColumn = 0;
    double x = 0;
    double y = 0;
    std::string value;
    auto atEnd = [&] { return end.At(s.currentLine); };
    while (!atEnd()) {
        if (prefix.empty()) {
            // Past the "{" line to the first key line; an entry without keys ends here.
            if (!PassOpeningLines(s, atEnd)) break;
            while (s.currentLine.find('[') == std::string_view::npos) {
                Advance(s);
                if (atEnd()) break;
            }
            if (atEnd()) break;
            size_t bracket = s.currentLine.find('[');
            prefix = std::string(s.currentLine.substr(0, bracket));
            keyColumn = static_cast<int>(bracket) + 1;
        }
        std::string_view line = s.currentLine;
        // Every key begins with "[", so a line without one at the key column holds none.
        if (static_cast<int>(line.size()) >= keyColumn && line[keyColumn - 1] == '[') {
            if (ValueAtColumn(line, kUnitId, keyColumn, 1, value)) {
                TakeUnitId(s, unit, value,
                           "the unit's ID              = ", "the unit's ID              = ");
            } else if (ValueAtColumn(line, kName, keyColumn, 2, value)) {
                value = ResolveDictName(s, std::move(value));
                s.AddLog("the unit's name            = '" + value + "'");
                unit.SetName(std::move(value));
            } else if (KeyAtColumn(line, kCallsign, keyColumn)) {
                ReadCallsign(s, unit, line, keyColumn);
            } else if (ValueAtColumn(line, kParking, keyColumn, 2, value)) {
                s.AddLog("the unit's parking slot is = '" + value + "'");
                unit.SetParking(std::move(value));
            } else if (ValueAtColumn(line, kSkill, keyColumn, 2, value)) {
                s.AddLog("the unit's skill is        = '" + value + "'");
                unit.SetSkill(std::move(value));
            } else if (ValueAtColumn(line, kLivery, keyColumn, 2, value)) {
                s.AddLog("the unit's skin is         = '" + value + "'");
                unit.SetLivery(std::move(value));
            } else if (ValueAtColumn(line, kType, keyColumn, 2, value)) {
                s.AddLog("the unit's type is         = '" + value + "'");
                // The test looks back from the type line, so it runs before the cursor moves.
                unit.SetNvg(HasNvgEquipment(s, value));
                unit.SetType(std::move(value));
            } else if (ReadsStartPos(group) && ValueAtColumn(line, kX, keyColumn, 1, value)) {
                x = StrToFloat(value);
                s.AddLog("the unit's 'pos-x' is      = '" + WholeNumber(x) + "'");
            } else if (ReadsStartPos(group) && ValueAtColumn(line, kY, keyColumn, 1, value)) {
                y = StrToFloat(value);
                s.AddLog("the unit's 'pos-y' is      = '" + WholeNumber(y) + "'");
            }
        }
        Advance(s);
    }
    unit.SetStartPos(x, y);
    s.AddLog("'end-of-unit [" + IntToStr(k) + "]' detected at line " + LineNo(s));
    return unit;
}
