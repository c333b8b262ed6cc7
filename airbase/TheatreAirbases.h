// A named list of one theatre's airfields in file order, for the main window's self-test.
// It is separate from the scan's airbase tables and never changes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ScanState.h"

struct AirbaseEntry {
    int ID = 0;
    std::string Name;

    AirbaseEntry(int id, std::string name) : ID(id), Name(std::move(name)) {}
    int GetAirbaseID() const { return ID; }
    std::string GetAirbaseName() const { return Name; }
};

struct TheatreAirbases {
    std::string TheatreName;
    // No key: duplicate IDs and names are all kept, in the order added.
    std::vector<AirbaseEntry> abTable;

    explicit TheatreAirbases(std::string name) : TheatreName(std::move(name)) {}

    void ClearAirbases() { abTable.clear(); }
    int NrOfAirBases() const { return static_cast<int>(abTable.size()); }
    std::string GetTheatreName() const { return TheatreName; }
    void SetTheatreName(const std::string& name) { TheatreName = name; }
    bool AddAirbase(const AirbaseEntry& entry) {
        abTable.push_back(entry);
        return true;
    }
    // The n-th entry counted from 1; {0, "**"} out of range.
    AirbaseEntry AirbaseAt(int n) const;
};

// The program-wide list; "Theatre??" and empty until the first load.
extern TheatreAirbases currentTheatre;
// Puts currentTheatre back to its start-up state.
void ResetCurrentTheatre();

// Empties currentTheatre, then fills it from the airfield file at path and logs each entry.
// A file that cannot be read raises an Exception with the system's reason.
void LoadTheatreAirbases(ScanState& s, const std::string& theatre, const std::string& path);
// An independent copy of currentTheatre.
TheatreAirbases GetTheatreAirbases();
