#include "CoalitionWalk.h"

#include "BlockFence.h"
#include "CountryWalker.h"
#include "ParseText.h"
#include "SysUtils.h"

using parsetext::LineNo;

namespace {

constexpr std::string_view kKeyOpen = "[\"";
constexpr std::string_view kCountryKey = "[\"country\"] =";
constexpr std::string_view kCountryEnd = "}, -- end of [\"country\"]";

bool IsCoalitionKeyLine(std::string_view line) {
    return LineContains("[\"blue\"] =", line) || LineContains("[\"red\"] =", line) ||
           LineContains("[\"neutrals\"] =", line);
}

// The side's end marker, named by the key as written between its quotes, so a key line
// whose cut key is wrong still ends at its own side.
std::string SideEndMarker(std::string_view keyLine) {
    size_t a = keyLine.find(kKeyOpen);
    size_t b = keyLine.find('"', a + kKeyOpen.size());
    std::string_view key = keyLine.substr(a + 2, b == std::string_view::npos ? 0 : b - a - 2);
    return "}, -- end of [\"" + std::string(key) + "\"]";
}

TMizCoalition* RecordOf(ScanRun& run, int code) {
    switch (code) {
        case 1:
            return &run.blueCoalition;
        case 2:
            return &run.redCoalition;
        case 4:
            return &run.neutralCoalition;
        default:
            return nullptr;
    }
}

// One country table, from its key line to the line after its end marker (or to an end
// marker of the side around it).
void WalkCountryTable(ScanState& s, AirbaseData& ab, ScanRun& run, const BlockFence& side) {
    s.AddLog("'country' detected at line " + LineNo(s));
    const BlockFence table{kCountryEnd, &side};
    for (int step = 0; step < 2 && !AtFence(&table, s.currentLine); ++step)
        s.currentLine = s.NextLine();
    if (!LineContains(kCountryEnd, s.currentLine) && !AtFence(&side, s.currentLine)) {
        std::string_view first = s.currentLine;
        size_t bracket = first.find('[');
        std::string indent(first.substr(0, bracket == std::string_view::npos ? 0 : bracket));
        const size_t column = indent.size();
        const std::string entryOpen = indent + "[";
        int count = 0;
        while (!LineContains(kCountryEnd, s.currentLine)) {
            if (AtFence(&side, s.currentLine)) return;
            std::string_view line = s.currentLine;
            if (line.find('[') == column && LineContains(entryOpen, line)) {
                ++count;
                int n =
                    StrToInt(Copy(line, static_cast<int>(column) + 2,
                                  static_cast<int>(line.size()) - static_cast<int>(column) - 5));
                s.AddLog("New 'country': Count = " + IntToStr(count) + ", index [" + IntToStr(n) +
                         "]" + ", @line " + LineNo(s) + ")");
                s.currentLine = s.NextLine();
                if (TMizCoalition* record = RecordOf(run, s.currentCoalitionCode)) {
                    TMizCountry country = ParseCountry(s, ab, n, &table, static_cast<int>(column));
                    s.AddLog(">>>> Name of the country: " + country.GetName());
                    if (country.GetName() != "empty") record->AddCountry(std::move(country));
                    // An entry that ran into the table's end leaves it to the test above.
                    if (AtFence(&table, s.currentLine)) continue;
                } else {
                    s.AddLog("Ooops: coalition error? :(");
                }
            }
            s.currentLine = s.NextLine();
        }
    }
    if (LineContains(kCountryEnd, s.currentLine)) {
        s.AddLog("'end-of-country' detected at line " + LineNo(s));
        s.currentLine = s.NextLine();
    }
}

}  // namespace

std::string FindCoalition(ScanState& s, int keyPos) {
    while (!IsCoalitionKeyLine(s.currentLine)) {
        if (LineContains(kCoalitionEnd, s.currentLine)) return std::string();
        s.currentLine = s.NextLine();
    }
    std::string_view line = s.currentLine;
    int p = Pos(kKeyOpen, line);
    if (keyPos == 0) s.coalitionKeyPos = p;
    int length = static_cast<int>(line.size());
    std::string key = Copy(line, p + 2, length - 5 - (p + 2) + 1);
    s.AddLog(">>>> coa: " + key + " / pos = " + IntToStr(s.coalitionKeyPos));
    return key;
}

int CoalitionCode(ScanState& s, const std::string& key) {
    int code = key == "blue" ? 1 : key == "red" ? 2 : key == "neutrals" ? 4 : 8;
    if (code == 8)
        s.coalitionMask = 0;
    else
        s.coalitionMask += code;
    return code;
}

void WalkCoalitions(ScanState& s, AirbaseData& ab, ScanRun& run) {
    while (!LineContains(kCoalitionOpen, s.currentLine))
        s.currentLine = s.NextLine();
    s.AddLog("");
    s.coalitionMask = 0;
    const BlockFence coalition{kCoalitionEnd};
    std::string sideEnd = "}, -- end of [\"" + s.coalitionKey + "\"]";
    while (!LineContains(kCoalitionEnd, s.currentLine)) {
        if (s.coalitionMask != 7) {
            std::string key = FindCoalition(s, s.coalitionKeyPos);
            if (LineContains(kCoalitionEnd, s.currentLine)) break;
            s.coalitionKey = std::move(key);
            s.currentCoalitionCode = CoalitionCode(s, s.coalitionKey);
            if (TMizCoalition* record = RecordOf(run, s.currentCoalitionCode))
                record->SetKey(s.coalitionKey);
            else
                s.AddLog(">> Ooops: coalition confusion?");
            sideEnd = SideEndMarker(s.currentLine);
        }
        s.AddLog(">>>> Current coalition is '" + s.coalitionKey + "' (line " + LineNo(s) + ")");
        s.currentLine = s.NextLine();
        const BlockFence side{sideEnd, &coalition};
        while (!AtFence(&side, s.currentLine)) {
            bool found = true;
            while (!LineContains(kCountryKey, s.currentLine)) {
                s.currentLine = s.NextLine();
                if (AtFence(&side, s.currentLine)) {
                    found = false;
                    break;
                }
            }
            if (!found) break;
            size_t key = s.currentLine.find(kCountryKey);
            if (EmptyTableAfter(s.currentLine, key + kCountryKey.size())) {
                s.currentLine = s.NextLine();
                continue;
            }
            WalkCountryTable(s, ab, run, side);
        }
        // A side whose end marker is missing stops at the coalition table's end.
        if (!LineContains(sideEnd, s.currentLine)) break;
        s.AddLog("end of '" + s.coalitionKey + "' found at line " + LineNo(s));
        s.currentLine = s.NextLine();
    }
    s.AddLog("");
    s.AddLog("'end-of-coalition' detected at line " + LineNo(s));
}
