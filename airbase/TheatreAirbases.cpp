/*
 * Holds one program-wide theatre list and fills it from an airfield file, logging each entry. A
 * load empties the list first, names it only when the file has entries past its two header lines,
 * and stops at the first bad line, keeping the entries read before it.
 */
#include "TheatreAirbases.h"

#include <exception>

#include "AirbaseFields.h"
#include "FormatWidth.h"
#include "SysUtils.h"
#include "TStringList.h"

static const char* const kStartName = "Theatre??";

TheatreAirbases currentTheatre{kStartName};

void ResetCurrentTheatre() {
    currentTheatre = TheatreAirbases(kStartName);
}

AirbaseEntry TheatreAirbases::AirbaseAt(int n) const {
    // n counts from 1: with three entries, AirbaseAt(3) is abTable[2] and AirbaseAt(4) gives {0,
    // "**"}.
    if (n < 1 || n > NrOfAirBases()) return AirbaseEntry(0, "**");
    return abTable[static_cast<size_t>(n - 1)];
}

TheatreAirbases GetTheatreAirbases() {
    return currentTheatre;
}

void LoadTheatreAirbases(ScanState& s, const std::string& theatre, const std::string& path) {
    currentTheatre.ClearAirbases();
    if (path.empty()) return;
    TStringList lines;
    // Outside the try, a failed read reaches the caller with the list already emptied.
    lines.LoadFromFile(path);
    int count = lines.Count();
    if (count <= 2) return;
    try {
        currentTheatre.SetTheatreName(theatre);
        s.AddLog("    n |   ID | Name");
        s.AddLog(std::string(28, '-'));
        for (int i = 2; i < count; ++i) {
            auto fields = SplitFields(lines[i]);
            int n = 0, id = 0;
            // A line short of its three fields, or with a number that is none, ends the list.
            if (fields.size() < 3 || !TryStrToInt(fields[0], n) || !TryStrToInt(fields[1], id)) {
                s.AddLog("Auw auw auw :(");
                return;
            }
            std::string name(fields[2]);
            s.AddLog(FormatIntWidth(n, 5) + " | " + FormatIntWidth(id, 4) + " | " + name);
            currentTheatre.AddAirbase(AirbaseEntry(id, name));
        }
        s.AddLog("");
    } catch (const std::exception&) {
        s.AddLog("Auw auw auw :(");
    }
}
