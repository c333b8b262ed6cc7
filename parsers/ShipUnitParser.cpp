// One unit entry of a ship group.
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

TMizUnit ParseShipUnit(ScanState& s, int k, const UnitEntryEnd& end) {
    TMizUnit unit;
    std::string value;
    // Every line before the end line is tested against the keys in this order and the first hit
    // wins. The cursor is left on the end line.
    while (!end.At(s.currentLine)) {
        std::string_view line = s.currentLine;
        if (ValueAfter(line, "[\"unitId\"] = ", 1, value)) {
            // Both labels are the same text, so in the trace a bad ID shows only by its trailing
            // ":(".
            TakeUnitId(s, unit, value,
                       "the ship's ID              = ", "the ship's ID              = ");
        } else if (ValueAfter(line, "[\"name\"] = \"", 2, value)) {
            // A name holding a dictionary key is stored and logged as its dictionary text.
            value = ResolveDictName(s, std::move(value));
            s.AddLog("the ship's name            = '" + value + "'");
            unit.SetName(std::move(value));
        } else if (ValueAfter(line, "[\"type\"] = \"", 2, value)) {
            s.AddLog("the ship's type is         = '" + value + "'");
            unit.SetType(std::move(value));
        } else if (ValueAfter(line, "[\"skill\"] = \"", 2, value)) {
            s.AddLog("the ship's skill is        = '" + value + "'");
            unit.SetSkill(std::move(value));
        } else if (ValueAfter(line, "[\"heading\"] = ", 1, value)) {
            s.AddLog("the ship's heading is      = '" + value + "'");
            // Radians to degrees, not reduced to any range.
            long double radians = StrToFloat(value);
            // For example, 1.5708 radians gives about 90 degrees; a negative or over-full turn
            // keeps its sign and size.
            unit.SetHeading(
                static_cast<float>(radians * 180.0L / static_cast<long double>(3.141592653589793)));
        } else if (ValueAfter(line, "[\"frequency\"] = ", 1, value)) {
            s.AddLog("the ship's frequency is    = '" + value + "'");
            long double hertz = StrToFloat(value);
            // Hertz to megahertz: 127500000 gives 127.5.
            unit.SetFrequency(static_cast<float>(hertz / 1000000.0L));
        } else if (ValueAfter(line, "[\"livery_id\"] = \"", 2, value)) {
            s.AddLog("the ship's skin is         = '" + value + "'");
            unit.SetLivery(std::move(value));
        }
        Advance(s);
    }
    // LineNo gives the end line's number, because the loop stops with the cursor on it.
    s.AddLog("'end-of-ship [" + IntToStr(k) + "]' detected at line " + LineNo(s));
    return unit;
}
