/*
 * Turns a country entry of the mission text into a TMizCountry while moving s.currentLine with
 * NextLine. ParseCountry reads the name and each non-empty category key at the entry's key column,
 * ParseCategory hands each non-empty group list to ParseGroupList, and that sends each numbered
 * group to its category's parser and adds it. The country is moved down this chain and returned
 * with its groups. Each level fences its own end marker inside its caller's, and when an outer end
 * line, or a line left of its column, comes first, it raises the missing-end error at the line
 * where it began.
 */
#include "CountryWalker.h"

#include <array>
#include <string>

#include "GroupParsers.h"
#include "ParseText.h"
#include "SysUtils.h"

using parsetext::EntryEndMarker;
using parsetext::LineNo;

namespace {

constexpr std::string_view kNameKey = "[\"name\"] = \"";
constexpr std::string_view kGroupKey = "[\"group\"] =";
constexpr std::string_view kGroupEnd = "}, -- end of [\"group\"]";

struct CategoryKey {
    std::string_view key;
    int code;
    std::string_view found;
    std::string_view label;
};

// In the order the keys are tested.
constexpr std::array<CategoryKey, 5> kCategories = {{
    {"[\"plane\"] =", catPlane, "Found 'plane' at line ", "Number of airplanes = "},
    {"[\"helicopter\"] =", catHelicopter, "Found 'helicopter' at line ",
     "Number of helicopters = "},
    {"[\"ship\"] =", catShip, "Found 'ship' at line ", "Number of ships = "},
    {"[\"static\"] =", catStatic, "Found 'static' at line ", "Number of statics = "},
    {"[\"vehicle\"] =", catVehicle, "Found 'vehicle' at line ", "Number of vehicles = "},
}};

std::string CategoryEnd(int category) {
    return "}, -- end of [\"" + CategoryName(category) + "\"]";
}

std::string_view CategoryLabel(int category) {
    for (const CategoryKey& c : kCategories)
        if (c.code == category) return c.label;
    // Codes not in the table give an empty label.
    return "";
}

TMizGroup ParseGroup(ScanState& s, AirbaseData& ab, int category, int k, std::string_view end,
                     int column, const BlockFence* outer) {
    // Plane and helicopter share the aircraft parser; ship and vehicle have their own; any other
    // code goes to the static parser.
    switch (category) {
        case catPlane:
        case catHelicopter:
            return ParseAircraftGroup(s, ab, k, end, category, column, outer);
        case catShip:
            return ParseShipGroup(s, ab, k, end, category, column, outer);
        case catVehicle:
            return ParseVehicleGroup(s, ab, k, end, category, column, outer);
        default:
            return ParseStaticGroup(s, ab, k, end, category, column, outer);
    }
}

}  // namespace

TMizCountry ParseCountry(ScanState& s, AirbaseData& ab, int n, const BlockFence* outer,
                         int entryColumn) {
    TMizCountry country("empty");
    const std::string entryEnd = EntryEndMarker(IntToStr(n));
    // The blocks inside see the entry's end only at its own column, when that is known.
    const BlockFence self{entryEnd, outer, entryColumn};
    const BlockFence* inner = entryColumn >= 0 ? &self : outer;
    const int header = s.lineIndex > 0 ? s.lineIndex - 1 : 0;
    // An end line of a block around the entry, or the next entry's header, comes before the
    // entry's own end line only when that is missing.
    auto atEnd = [&] {
        if (LineContains(entryEnd, s.currentLine)) return true;
        if (AtFence(outer, s.currentLine) ||
            (entryColumn >= 0 && OutsideBlock(s.currentLine, static_cast<size_t>(entryColumn))))
            MissingEndLine(s, header, "country", entryEnd);
        return false;
    };
    size_t column = 0;  // length of the key column text; 0 while it is empty
    for (;;) {
        if (atEnd()) break;
        if (column == 0) {
            bool fenced = false;
            while (s.currentLine.find("[\"") == std::string_view::npos) {
                s.currentLine = s.NextLine();
                // An end met while looking ends the entry with nothing read.
                if ((fenced = atEnd())) break;
            }
            if (fenced) break;
            // The key column is found once, at the first `["` inside the entry; name and category
            // keys count only at exactly that column, so keys of nested tables are passed over.
            column = s.currentLine.find("[\"");
        }
        std::string_view line = s.currentLine;
        if (line.find(kNameKey) == column) {
            int p = static_cast<int>(column) + 1;
            // Copy cuts the name from just past the 12-character name key, counted from the entry
            // column, leaving out the line's closing characters.
            std::string name = Copy(line, p + 12, static_cast<int>(line.size()) - p - 13);
            s.AddLog("Found country name '" + name + "' at line " + LineNo(s));
            country.SetName(std::move(name));
        } else {
            for (const CategoryKey& c : kCategories) {
                if (line.find(c.key) != column) continue;
                s.AddLog(std::string(c.found) + LineNo(s));
                // An empty category table is logged but not parsed; the break also stops testing
                // the remaining keys.
                if (EmptyTableAfter(line, column + c.key.size())) break;
                country = ParseCategory(s, ab, c.code, std::move(country), inner);
                break;
            }
        }
        s.currentLine = s.NextLine();
    }
    // Every entry, named or not, adds its units to the scan's total.
    s.totalUnits += country.GetUnitCount();
    return country;
}

TMizCountry ParseCategory(ScanState& s, AirbaseData& ab, int category, TMizCountry country,
                          const BlockFence* outer) {
    const std::string end = CategoryEnd(category);
    const BlockFence self{end, outer};
    const int start = s.lineIndex;
    const size_t column = Indentation(s.currentLine);
    // The start line is exempt from the column check; ParseGroupList returns on its group end
    // line, which this loop then steps past.
    while (!LineContains(end, s.currentLine)) {
        // The next category's key or the country's end line: this category's end is missing.
        if (AtFence(outer, s.currentLine) ||
            (s.lineIndex != start && OutsideBlock(s.currentLine, column)))
            MissingEndLine(s, start, "category", end);
        // Only a group key followed by a non-empty table starts a group list.
        size_t key = s.currentLine.find(kGroupKey);
        if (key != std::string_view::npos &&
            !EmptyTableAfter(s.currentLine, key + kGroupKey.size()))
            country = ParseGroupList(s, ab, category, std::move(country), &self);
        s.currentLine = s.NextLine();
    }
    s.AddLog("Found 'end-of-" + CategoryName(category) + "' at line " + LineNo(s));
    return country;
}

TMizCountry ParseGroupList(ScanState& s, AirbaseData& ab, int category, TMizCountry country,
                           const BlockFence* outer) {
    const BlockFence self{kGroupEnd, outer};
    const int start = s.lineIndex;
    const size_t column = Indentation(s.currentLine);
    int prefix = 0;  // characters before the first "[" of an entry header
    int k = 0;
    // The category's unit count in the trace, kept as the groups come in; counting the
    // whole list again after every group made a large list quadratic.
    int categoryUnits = country.GetCategoryUnitCount(category);
    for (;;) {
        if (LineContains(kGroupEnd, s.currentLine)) break;
        if (AtFence(outer, s.currentLine) ||
            (s.lineIndex != start && OutsideBlock(s.currentLine, column)))
            MissingEndLine(s, start, "group list", kGroupEnd);
        if (k == 0) {
            // The first entry header stands two lines below the key; an empty list has
            // its end marker there instead.
            s.currentLine = s.NextLine();
            // continue sends an end line back to the loop head, which stops on the group end or
            // raises the missing-end error on an outer one.
            if (AtFence(&self, s.currentLine)) continue;
            s.currentLine = s.NextLine();
            if (AtFence(&self, s.currentLine)) continue;
            size_t b = s.currentLine.find('[');
            // The first header's '[' column becomes prefix; every later header must start there,
            // and without a '[' prefix stays 0.
            if (b != std::string_view::npos) prefix = static_cast<int>(b);
        }
        std::string_view line = s.currentLine;
        size_t first = line.find('[');
        if (first != std::string_view::npos && static_cast<int>(first) == prefix) {
            ++k;
            std::string number = Copy(line, prefix + 2, static_cast<int>(line.size()) - prefix - 5);
            s.AddLog("New 'group': Cat = " + CategoryName(category) + ", count = " + IntToStr(k) +
                     ", index [" + number + "]" + ", @line " + LineNo(s));
            int n = StrToInt(number);
            // Codes from catPlane through catStatic are parsed; any other code only logs an error.
            if (category >= catPlane && category <= catStatic) {
                const std::string end = EntryEndMarker(number);
                // The group ends at its own index's marker, at column prefix + 1.
                TMizGroup group = ParseGroup(s, ab, category, k, end, prefix + 1, &self);
                group.SetIndex(n);
                categoryUnits += group.GetUnitCount();
                country.AddGroup(std::move(group), category);
                s.AddLog(std::string(CategoryLabel(category)) + IntToStr(categoryUnits));
            } else {
                s.AddLogAlways("*** ERROR ***");
            }
        }
        s.currentLine = s.NextLine();
    }
    s.AddLog("'end-of-group' at line " + LineNo(s));
    return country;
}
