// One unit entry of a static group; FARPs and helipads are read in detail.
#include <array>

#include "Airbase.h"
#include "MizCountry.h"
#include "ParseText.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

struct FarpType {
    std::string_view typeLine;
    std::string_view kind;
};

// The FARP-plain line keeps its closing quote and comma, so FARP_SINGLE_01 never matches it.
const std::array<FarpType, 4> farpTypes = {{
    {"[\"type\"] = \"FARP\",", "FARP"},
    {"[\"type\"] = \"SINGLE_HELIPAD\",", "Single FARP"},
    {"[\"type\"] = \"Invisible FARP\",", "Invisible FARP"},
    {"[\"type\"] = \"FARP_SINGLE_01\",", "Single PAD"},
}};

const FarpType* FindFarpType(std::string_view line) {
    // Every type line begins with the type key, which most lines do not hold.
    if (line.find("[\"type\"] = \"") == std::string_view::npos) return nullptr;
    for (const FarpType& t : farpTypes)
        if (line.find(t.typeLine) != std::string_view::npos) return &t;
    return nullptr;
}

// The heliport frequency is written as text by the editor and as a bare number by older
// editors and other tools; both give the same value.
bool HeliportFrequency(std::string_view line, std::string& value) {
    const std::string_view key = "[\"heliport_frequency\"] = ";
    int p = KeyPos(line, key);
    if (p == 0) return false;
    const size_t after = static_cast<size_t>(p - 1) + key.size();
    const bool quoted = after < line.size() && line[after] == '"';
    value = CutValue(line, p, static_cast<int>(key.size()) + (quoted ? 1 : 0), quoted ? 2 : 1);
    return true;
}

}  // namespace

TMizUnit ParseStaticUnit(ScanState& s, AirbaseData& ab, int k, const UnitEntryEnd& end,
                         TMizGroup& group) {
    TMizUnit unit;
    unit.SetCategory(catStatic);
    bool farpSeen = false;
    double x = 0;
    double y = 0;
    std::string value;
    while (!end.At(s.currentLine)) {
        std::string_view line = s.currentLine;
        if (const FarpType* t = FindFarpType(line)) {
            farpSeen = true;
            s.AddLog(">>>> Found '" + std::string(t->kind) + "' at line " + LineNo(s));
            unit.SetFarp(true);
            unit.SetType(std::string(t->kind));
        } else if (!farpSeen) {
            // Values count only after a FARP type line.
        } else if (ValueAfter(line, "[\"unitId\"] = ", 1, value)) {
            TakeUnitId(s, unit, value,
                       "the farp's ID              = ", "the farps's ID             = ");
        } else if (ValueAfter(line, "[\"name\"] = \"", 2, value)) {
            value = ResolveDictName(s, std::move(value));
            s.AddLog("the farps's name           = '" + value + "'");
            unit.SetName(std::move(value));
        } else if (HeliportFrequency(line, value)) {
            float frequency = static_cast<float>(StrToFloat(value));
            s.AddLog("the farp's frequency is    = '" + TwoDecimals(frequency) + "'");
            if (frequency > 1.0f) group.SetFrequency(frequency);
        } else if (ValueAfter(line, "[\"x\"] = ", 1, value)) {
            x = StrToFloat(value);
            s.AddLog("the farp's 'pos-x' is      = '" + WholeNumber(x) + "'");
        } else if (ValueAfter(line, "[\"y\"] = ", 1, value)) {
            y = StrToFloat(value);
            s.AddLog("the farp's 'pos-y' is      = '" + WholeNumber(y) + "'");
        }
        Advance(s);
    }
    s.AddLog("'end-of-unit [" + IntToStr(k) + "]' detected at line " + LineNo(s));
    if (farpSeen && (x != 0 || y != 0)) {
        unit.SetSitePos(Coord{x, y});
        s.AddLog("the farp's 'position' is (x, y) = " + WholeNumber(x) + ", " + WholeNumber(y));
        AddCustomLocation(ab, unit.GetName(), unit.GetSitePos());
    }
    return unit;
}
