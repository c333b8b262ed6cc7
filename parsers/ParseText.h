// Small text tools the parsers share: where a key stands in a line and how its value is
// cut from the rest of the line.
#pragma once

#include <string>
#include <string_view>

#include "EmptyTable.h"
#include "MizUnit.h"
#include "ScanState.h"

// Kept in their own namespace: the names are short and the header is seen by every library
// above the parsers.
namespace parsetext {

// Keys and markers several parsers look for.
inline constexpr std::string_view kName = "[\"name\"] = \"";
inline constexpr std::string_view kHidden = "[\"hidden\"] = ";
inline constexpr std::string_view kLateActivation = "[\"lateActivation\"] = ";
inline constexpr std::string_view kUnits = "[\"units\"] = ";
inline constexpr std::string_view kUnitsEnd = "}, -- end of [\"units\"]";
inline constexpr std::string_view kActivateBeacon = "ActivateBeacon";
inline constexpr std::string_view kActionEnd = "}, -- end of [\"action\"]";
inline constexpr std::string_view kChannel = "[\"channel\"] = ";
inline constexpr std::string_view kModeChannel = "[\"modeChannel\"] = \"";

// 1-based position of the first occurrence of key in line; 0 when absent.
inline int KeyPos(std::string_view line, std::string_view key) {
    size_t p = line.find(key);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The first occurrence of key begins exactly at the 1-based column. Compared at the column;
// only the stretch in front of it is searched for an earlier occurrence.
inline bool KeyAtColumn(std::string_view line, std::string_view key, int column) {
    if (column < 1 || key.empty()) return false;
    size_t c = static_cast<size_t>(column) - 1;
    // Most lines differ in the first character; they are turned away without a compare call.
    if (line.size() < c + key.size() || line[c] != key[0] || line.compare(c, key.size(), key) != 0)
        return false;
    return line.substr(0, c + key.size() - 1).find(key) == std::string_view::npos;
}

// The value after a key found at 1-based position p: the rest of the line without its last
// `drop` characters (1: the comma of a number, 2: the closing quote and comma of a text).
// Nothing is trimmed; too short a line gives "".
inline std::string CutValue(std::string_view line, int p, int keyLength, int drop) {
    long start = static_cast<long>(p) + keyLength - 1;
    long count = static_cast<long>(line.size()) - start - drop;
    if (start < 0 || count < 1) return std::string();
    return std::string(line.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

// Looks for key anywhere in line; on a hit stores the cut value and returns true.
inline bool ValueAfter(std::string_view line, std::string_view key, int drop, std::string& value) {
    int p = KeyPos(line, key);
    if (p == 0) return false;
    value = CutValue(line, p, static_cast<int>(key.size()), drop);
    return true;
}

// As ValueAfter, but the key counts only where its first occurrence begins at column.
inline bool ValueAtColumn(std::string_view line, std::string_view key, int column, int drop,
                          std::string& value) {
    if (!KeyAtColumn(line, key, column)) return false;
    value = CutValue(line, column, static_cast<int>(key.size()), drop);
    return true;
}

// The key at the 1-based column opens a table written empty on the same line.
inline bool OpensEmptyTable(std::string_view line, std::string_view key, int column) {
    return EmptyTableAfter(line, static_cast<size_t>(column - 1) + key.size());
}

inline void Advance(ScanState& s) {
    s.currentLine = s.NextLine();
}

// Moves the cursor two lines on, over the line it stands on and the "{" line after it; false
// as soon as it reaches the entry's end (atEnd() holds).
template <typename AtEnd>
bool PassOpeningLines(ScanState& s, AtEnd atEnd) {
    for (int i = 0; i < 2; ++i) {
        Advance(s);
        if (atEnd()) return false;
    }
    return true;
}

// Moves the cursor on to the first line holding a key ("[\"") unless the entry's end
// (atEnd() holds) comes first. On a key line stores what stands in front of the key in
// prefix and the key's 1-based column in keyColumn; false at the entry's end.
template <typename AtEnd>
bool FindFirstKeyLine(ScanState& s, AtEnd atEnd, std::string& prefix, int& keyColumn) {
    while (s.currentLine.find("[\"") == std::string_view::npos) {
        Advance(s);
        if (atEnd()) break;
    }
    if (atEnd()) return false;
    size_t p = s.currentLine.find("[\"");
    prefix = std::string(s.currentLine.substr(0, p));
    keyColumn = static_cast<int>(p) + 1;
    return true;
}

// An entry header `[N] = ` whose "[" is the line's first character other than a blank and
// stands at column (0-based), with nothing after it.
inline bool IsEntryHeader(std::string_view line, size_t column) {
    if (column >= line.size() || line[column] != '[' || line.find_first_not_of(" \t") != column)
        return false;
    size_t p = column + 1;
    const size_t digits = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9')
        ++p;
    if (p == digits || line.compare(p, 3, "] =") != 0) return false;
    return line.find_first_not_of(" \t", p + 3) == std::string_view::npos;
}

// The 1-based line number of the cursor, as the trace writes it.
inline std::string LineNo(const ScanState& s) {
    return IntToStr(s.lineIndex + 1);
}

// A position as a whole number of metres, a frequency with two decimals.
std::string WholeNumber(double value);
std::string TwoDecimals(double value);

// A unit's ID value: set on the unit and logged as label + "'value' (id)"; a value that is
// no integer is logged as badLabel + "'value' :(" and leaves the unit as it was.
void TakeUnitId(ScanState& s, TMizUnit& unit, const std::string& value, std::string_view label,
                std::string_view badLabel);

// A name that is a dictionary key becomes its dictionary text.
std::string ResolveDictName(ScanState& s, std::string name);

// "}, -- end of [" + number + "]", the end marker of a numbered entry.
inline std::string EntryEndMarker(std::string_view number) {
    std::string m = "}, -- end of [";
    m += number;
    m += ']';
    return m;
}

}  // namespace parsetext
