/*
 * Walks the coalition table of the mission text, moving s.currentLine with NextLine throughout.
 * WalkCoalitions finds the table's key line, reads each side's key into s and its record through
 * FindCoalition and CoalitionCode, and hands each non-empty country table in the side to
 * WalkCountryTable, which passes every entry to ParseCountry and adds named countries to that
 * side's record. BlockFence values nest the table, side and country end markers so inner parsers
 * recognize an outer end line, and a block missing its end line is reported through MissingEndLine
 * at the line where it began.
 */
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

// Any of the three side keys marks a side's key line; which side it is comes later from the cut
// key text.
bool IsCoalitionKeyLine(std::string_view line) {
    return LineContains("[\"blue\"] =", line) || LineContains("[\"red\"] =", line) ||
           LineContains("[\"neutrals\"] =", line);
}

// The side's end marker, named by the key as written between its quotes, so a key line
// whose cut key is wrong still ends at its own side.
std::string SideEndMarker(std::string_view keyLine) {
    size_t a = keyLine.find(kKeyOpen);
    size_t b = keyLine.find('"', a + kKeyOpen.size());
    // Example: for `      ["red"] = {` a is 6, the closing quote b is 11, and the key is the 3
    // characters from 8, "red"; with no closing quote the key is empty.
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

// One country table, from its key line to the line after its end marker.
void WalkCountryTable(ScanState& s, AirbaseData& ab, ScanRun& run, const BlockFence& side) {
    s.AddLog("'country' detected at line " + LineNo(s));
    const int start = s.lineIndex;
    const size_t tableColumn = Indentation(s.currentLine);
    const BlockFence table{kCountryEnd, &side};
    // The side's end line, or any line left of the table, comes before the table's own end
    // line only when that is missing.
    auto open = [&] {
        if (LineContains(kCountryEnd, s.currentLine)) return false;
        if (AtFence(&side, s.currentLine) || OutsideBlock(s.currentLine, tableColumn))
            MissingEndLine(s, start, "country table", kCountryEnd);
        return true;
    };
    // The first entry is expected two lines below the key line, past the opening brace; an end
    // marker met on the way breaks out, and the if below finds it again and skips the entries.
    for (int step = 0; step < 2; ++step) {
        s.currentLine = s.NextLine();
        if (!open()) break;
    }
    if (open()) {
        std::string_view first = s.currentLine;
        size_t bracket = first.find('[');
        // The first entry's text before its '[' fixes the entry column: only later lines whose
        // first '[' stands at that column start an entry; a line without '[' gives column 0.
        std::string indent(first.substr(0, bracket == std::string_view::npos ? 0 : bracket));
        const size_t column = indent.size();
        const std::string entryOpen = indent + "[";
        int count = 0;
        while (open()) {
            std::string_view line = s.currentLine;
            if (line.find('[') == column && LineContains(entryOpen, line)) {
                ++count;
                // The index is the text Copy cuts after the entry's '[', read by StrToInt.
                int n =
                    StrToInt(Copy(line, static_cast<int>(column) + 2,
                                  static_cast<int>(line.size()) - static_cast<int>(column) - 5));
                s.AddLog("New 'country': Count = " + IntToStr(count) + ", index [" + IntToStr(n) +
                         "]" + ", @line " + LineNo(s) + ")");
                s.currentLine = s.NextLine();
                if (TMizCoalition* record = RecordOf(run, s.currentCoalitionCode)) {
                    TMizCountry country = ParseCountry(s, ab, n, &table, static_cast<int>(column));
                    s.AddLog(">>>> Name of the country: " + country.GetName());
                    // ParseCountry's placeholder name "empty" survives when no name line was
                    // found, so such a country is dropped.
                    if (country.GetName() != "empty") record->AddCountry(std::move(country));
                } else {
                    s.AddLog("Ooops: coalition error? :(");
                }
            }
            s.currentLine = s.NextLine();
        }
    }
    s.AddLog("'end-of-country' detected at line " + LineNo(s));
    s.currentLine = s.NextLine();
}

}  // namespace

std::string FindCoalition(ScanState& s, int keyPos, int tableColumn) {
    while (!IsCoalitionKeyLine(s.currentLine)) {
        if (LineContains(kCoalitionEnd, s.currentLine)) return std::string();
        if (tableColumn >= 0 && OutsideBlock(s.currentLine, static_cast<size_t>(tableColumn)))
            return std::string();
        s.currentLine = s.NextLine();
    }
    std::string_view line = s.currentLine;
    int p = Pos(kKeyOpen, line);
    // The position is stored only when keyPos is 0; WalkCoalitions passes s.coalitionKeyPos
    // itself, so a nonzero position once found is kept in its later calls.
    if (keyPos == 0) s.coalitionKeyPos = p;
    int length = static_cast<int>(line.size());
    // The key is cut by position arithmetic from the line's end, unlike SideEndMarker, which reads
    // up to the closing quote.
    std::string key = Copy(line, p + 2, length - 5 - (p + 2) + 1);
    s.AddLog(">>>> coa: " + key + " / pos = " + IntToStr(s.coalitionKeyPos));
    return key;
}

int CoalitionCode(ScanState& s, const std::string& key) {
    // A side's bit is added each time its key is met; any other key clears the mask, so the walk
    // looks for sides again.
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
    const int tableStart = s.lineIndex;
    const size_t tableColumn = Indentation(s.currentLine);
    // A table written empty on its key's line holds no side and has no end line.
    const size_t keyEnd = s.currentLine.find(kCoalitionOpen) + kCoalitionOpen.size();
    if (EmptyTableAfter(s.currentLine, keyEnd)) {
        s.AddLog("");
        s.AddLog("'end-of-coalition' detected at line " + LineNo(s));
        return;
    }
    auto missingTableEnd = [&] { MissingEndLine(s, tableStart, "coalition table", kCoalitionEnd); };
    s.currentLine = s.NextLine();
    const BlockFence coalition{kCoalitionEnd};
    // Replaced by each side found; once coalitionMask is 7, later passes keep the last side's
    // marker and find no new key.
    std::string sideEnd = "}, -- end of [\"" + s.coalitionKey + "\"]";
    while (!LineContains(kCoalitionEnd, s.currentLine)) {
        // The side's key line and column, when this pass found one.
        int sideStart = -1;
        size_t sideColumn = 0;
        // Example: blue, red, then neutrals make the mask 1, 3, 7; from then on a pass takes no
        // key and only checks that lines stay inside the table.
        if (s.coalitionMask != 7) {
            std::string key = FindCoalition(s, s.coalitionKeyPos, static_cast<int>(tableColumn));
            if (LineContains(kCoalitionEnd, s.currentLine)) break;
            // Stopped without a key, on a line at or left of the table's column: the table's end
            // line is missing.
            if (!IsCoalitionKeyLine(s.currentLine)) missingTableEnd();
            s.coalitionKey = std::move(key);
            s.currentCoalitionCode = CoalitionCode(s, s.coalitionKey);
            if (TMizCoalition* record = RecordOf(run, s.currentCoalitionCode))
                record->SetKey(s.coalitionKey);
            else
                s.AddLog(">> Ooops: coalition confusion?");
            sideEnd = SideEndMarker(s.currentLine);
            sideStart = s.lineIndex;
            sideColumn = Indentation(s.currentLine);
        } else if (OutsideBlock(s.currentLine, tableColumn)) {
            missingTableEnd();
        }
        s.AddLog(">>>> Current coalition is '" + s.coalitionKey + "' (line " + LineNo(s) + ")");
        s.currentLine = s.NextLine();
        const BlockFence side{sideEnd, &coalition};
        // Within a side, a line at its key's column or left of it (the next side's key, the
        // coalition table's end line) means the side's end line is missing. A pass after all
        // three sides ends at the table's end.
        auto inSide = [&] {
            if (LineContains(sideEnd, s.currentLine)) return false;
            if (sideStart >= 0) {
                if (OutsideBlock(s.currentLine, sideColumn))
                    MissingEndLine(s, sideStart, "side", sideEnd);
                return true;
            }
            if (LineContains(kCoalitionEnd, s.currentLine)) return false;
            if (OutsideBlock(s.currentLine, tableColumn)) missingTableEnd();
            return true;
        };
        while (inSide()) {
            bool found = true;
            // Lines before the next country key are skipped; leaving the side on the way ends the
            // side's loop.
            while (!LineContains(kCountryKey, s.currentLine)) {
                s.currentLine = s.NextLine();
                if (!inSide()) {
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
        // Only a pass after all three sides ends at the coalition table's end.
        if (!LineContains(sideEnd, s.currentLine)) break;
        s.AddLog("end of '" + s.coalitionKey + "' found at line " + LineNo(s));
        s.currentLine = s.NextLine();
    }
    s.AddLog("");
    s.AddLog("'end-of-coalition' detected at line " + LineNo(s));
}
