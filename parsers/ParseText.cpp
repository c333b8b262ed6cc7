/*
 * Out-of-line helpers for the parsers: number formatting for the trace, taking a unit ID with a
 * logged failure, and turning a dictionary-key name into its text.
 */
#include "ParseText.h"

#include "Dictionary.h"

namespace parsetext {

std::string WholeNumber(double value) {
    // Fixed notation with no decimals, so a position such as 1234.0 is logged as "1234".
    return FloatToStrF(value, TFloatFormat::ffFixed, 7, 0);
}

std::string TwoDecimals(double value) {
    return FloatToStrF(value, TFloatFormat::ffFixed, 7, 2);
}

void TakeUnitId(ScanState& s, TMizUnit& unit, const std::string& value, std::string_view label,
                std::string_view badLabel) {
    try {
        // StrToInt throws before anything is logged or set, so the unit is only changed once the
        // value has converted.
        int id = StrToInt(value);
        s.AddLog(std::string(label) + "'" + value + "' (" + IntToStr(id) + ")");
        unit.SetUnitId(id);
    } catch (const std::exception&) {
        s.AddLog(std::string(badLabel) + "'" + value + "' :(");
    }
}

std::string ResolveDictName(ScanState& s, std::string name) {
    // The marker may stand anywhere in the name, not only at its start; when it does, the whole
    // name goes to the lookup.
    if (name.find("DictKey_") == std::string::npos) return name;
    return LookupDictKey(s, name);
}

}  // namespace parsetext
