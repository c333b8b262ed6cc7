// Reading the airfield file (airdrome ID to name) and the coordinates file (name to
// position) of a theatre. Both have two header lines; entries start on the third.
#include <exception>

#include "Airbase.h"
#include "AirbaseFields.h"
#include "SysUtils.h"

static const char* const kStopped = "Auw auw auw :(";

void ClearAirfieldTable(AirbaseData& ab) {
    ab.airfieldFileLines.Clear();
    ab.AirfieldTable.clear();
}

void ClearAirbaseCoordinates(AirbaseData& ab) {
    ab.coordinatesFileLines.Clear();
    ab.AirbaseCoordinates.clear();
}

void ReportMissingAirfieldFile(ScanState& s, AirbaseData& ab, const std::string& path) {
    s.AddLog("Uhm :( Missing airbase data file :(");
    s.AddLog("       '" + path + "'");
    ClearAirfieldTable(ab);
}

void ReportMissingCoordinatesFile(ScanState& s, AirbaseData& ab, const std::string& path) {
    s.AddLog("Uhm :( Missing airbase coodinates file");
    s.AddLog("       '" + path + "'");
    ClearAirbaseCoordinates(ab);
}

// Reads the file into lines; false when it cannot be read (the lines stay empty).
static bool ReadLines(TStringList& lines, const std::string& path) {
    try {
        lines.LoadFromFile(path);
        return true;
    } catch (const Exception&) {
        lines.Clear();
        return false;
    }
}

void LoadAirfieldTable(ScanState& s, AirbaseData& ab, const std::string& path) {
    if (path.empty()) return;
    ClearAirfieldTable(ab);
    if (!ReadLines(ab.airfieldFileLines, path)) {
        ReportMissingAirfieldFile(s, ab, path);
        return;
    }
    const TStringList& lines = ab.airfieldFileLines;
    int count = lines.Count();
    if (count <= 2) return;
    try {
        for (int i = 2; i < count; ++i) {
            auto fields = SplitFields(lines[i]);
            // An empty line has no first field to name in the message: the load ends here.
            if (fields.empty()) {
                s.AddLog(kStopped);
                return;
            }
            int id = 0;
            if (fields.size() >= 3 && TryStrToInt(fields[0], id) && TryStrToInt(fields[1], id)) {
                ab.AirfieldTable.emplace(id, std::string(fields[2]));
            } else {
                s.AddLog("Entry with '" + std::string(fields[0]) + "' is ignored!");
            }
        }
    } catch (const std::exception&) {
        s.AddLog(kStopped);
    }
}

void LoadAirbaseCoordinates(ScanState& s, AirbaseData& ab, const std::string& path) {
    if (path.empty()) return;
    ClearAirbaseCoordinates(ab);
    if (!ReadLines(ab.coordinatesFileLines, path)) {
        ReportMissingCoordinatesFile(s, ab, path);
        return;
    }
    const TStringList& lines = ab.coordinatesFileLines;
    int count = lines.Count();
    if (count <= 2) return;
    try {
        for (int i = 2; i < count; ++i) {
            auto fields = SplitFields(lines[i]);
            int number = 0;
            Coord pos;
            if (fields.size() >= 5 && TryStrToInt(fields[0], number) &&
                TryStrToInt(fields[1], number) && TryStrToFloat(fields[3], pos.x) &&
                TryStrToFloat(fields[4], pos.y)) {
                ab.AirbaseCoordinates.emplace(PadAirbaseKey(fields[2]), pos);
            } else if (fields.size() >= 6) {
                s.AddLog(">> Entry '" + std::string(fields[1]) + " | " + std::string(fields[2]) +
                         "' is ignored: " + std::string(fields[5]));
            } else {
                // Without a note field the entry cannot be reported: the load ends here.
                s.AddLog(kStopped);
                return;
            }
        }
    } catch (const std::exception&) {
        s.AddLog(kStopped);
    }
}
