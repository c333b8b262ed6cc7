// The units table of a group: each entry goes to the unit parser of the group's category.
#include "MizCountry.h"
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

const char* LogLabel(int category) {
    switch (category) {
        case catShip:
            return "ship [";
        case catStatic:
            return "static unit [";
        case catVehicle:
            return "vehicle unit [";
        default:
            return "unit [";
    }
}

// The number between the header's brackets, which its end marker repeats; the running
// count stands in for a header without a closing bracket.
std::string HeaderNumber(std::string_view header, size_t bracket, int k) {
    size_t close = header.find(']', bracket + 1);
    if (close == std::string_view::npos) return IntToStr(k);
    return std::string(header.substr(bracket + 1, close - bracket - 1));
}

}  // namespace

bool UnitEntryEnd::At(std::string_view line) const {
    return KeyAtColumn(line, marker, column) ||
           (!tableMarker.empty() && KeyAtColumn(line, tableMarker, tableColumn));
}

TMizGroup ParseUnitsBlock(ScanState& s, AirbaseData& ab, std::string_view endMarker, int column,
                          TMizGroup& group, int category, const BlockFence* outer) {
    TMizGroup result;
    const int start = s.lineIndex;
    std::string prefix;
    int k = 0;
    auto atEnd = [&] {
        return KeyAtColumn(s.currentLine, endMarker, column) || AtFence(outer, s.currentLine);
    };
    while (!atEnd()) {
        if (prefix.empty()) {
            // Over the "{" line to the first header; an empty table ends right there.
            if (!PassOpeningLines(s, atEnd)) break;
            prefix = std::string(s.currentLine.substr(0, s.currentLine.find('[')));
        }
        std::string_view line = s.currentLine;
        size_t bracket = line.find('[');
        if (bracket == prefix.size() && line.compare(0, prefix.size(), prefix) == 0) {
            ++k;
            int headerColumn = static_cast<int>(bracket) + 1;
            s.AddLog(LogLabel(category) + IntToStr(k) + "] found at line " + LineNo(s));
            const std::string unitMarker = EntryEndMarker(HeaderNumber(line, bracket, k));
            const UnitEntryEnd unitEnd{unitMarker, headerColumn, endMarker, column};
            const int headerIndex = s.lineIndex;
            TMizUnit unit;
            switch (category) {
                case catShip:
                    unit = ParseShipUnit(s, k, unitEnd);
                    break;
                case catStatic:
                    unit = ParseStaticUnit(s, ab, k, unitEnd, group);
                    break;
                case catVehicle:
                    unit = ParseVehicleUnit(s, k, unitEnd);
                    break;
                default:
                    unit = ParseAircraftUnit(s, k, unitEnd, group);
                    break;
            }
            // Ended by the table's end, the entry would take in the units after it.
            if (!KeyAtColumn(s.currentLine, unitMarker, headerColumn))
                MissingEndLine(s, headerIndex, "unit", unitMarker);
            if (category == catStatic && group.GetFrequency() > 1.0f)
                result.SetFrequency(group.GetFrequency());
            unit.SetCategory(category);
            result.AddUnit(std::move(unit));
        }
        Advance(s);
    }
    // Ended by a block around it: the table's own end line is missing.
    if (!KeyAtColumn(s.currentLine, endMarker, column))
        MissingEndLine(s, start, "units table", endMarker);
    return result;
}
