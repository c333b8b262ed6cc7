/*
 * Reads the mission settings that come before the coalition table, and later any descriptions
 * those settings lacked. ReadMissionSettings walks line by line up to kCoalitionOpen, taking the
 * theatre (which loads or reports the two airbase files), the sortie and the four description
 * texts. ReadLateDescriptions runs after the coalition table and fills only the descriptions still
 * unread. Both use run.descriptionsRead, one bit per entry of kDescriptions, so each description
 * is taken once, and the late search stops once all four bits are set.
 */
#include "MissionSettings.h"

#include <array>

#include "Airbase.h"
#include "Dictionary.h"
#include "QuotedValue.h"
#include "SysUtils.h"

namespace {

constexpr std::string_view kTheatreKey = "[\"theatre\"] = ";
constexpr std::string_view kSortieKey = "[\"sortie\"] = ";

struct DescriptionKey {
    std::string_view key;
    // A member pointer to the ScanView memo this key fills, so the one table drives both the
    // clearing and the filling.
    TMemo* ScanView::*memo;
};

// In the order the keys are tested.
constexpr std::array<DescriptionKey, 4> kDescriptions = {{
    {"[\"descriptionText\"] = ", &ScanView::memMission},
    {"[\"descriptionBlueTask\"] = ", &ScanView::memBlues},
    {"[\"descriptionRedTask\"] = ", &ScanView::memReds},
    {"[\"descriptionNeutralsTask\"] = ", &ScanView::memNeutrals},
}};

// With four keys this is (1 << 4) - 1 = 0b1111, the value descriptionsRead reaches once every
// description has been read.
constexpr unsigned kAllDescriptions = (1u << kDescriptions.size()) - 1;

// The first description key on the line under the cursor fills its memo and is marked as
// read; with onlyMissing a key read before is passed over, and with it the line.
void ReadDescriptionKey(ScanState& s, ScanRun& run, bool onlyMissing) {
    for (size_t k = 0; k < kDescriptions.size(); ++k) {
        const DescriptionKey& d = kDescriptions[k];
        // Keys are tested in table order and the first match returns, so a line holding two keys
        // fills only the earlier one.
        if (!LineContains(d.key, s.currentLine)) continue;
        const unsigned bit = 1u << k;
        if (onlyMissing && (run.descriptionsRead & bit) != 0) return;
        // The quoted value is a dictionary needle, and FillMemoFromDict writes the text it finds
        // into the memo that d.memo selects.
        FillMemoFromDict(s, DictNeedle(QuotedValueAfterKey(s, d.key)), *(s.ui.*d.memo));
        run.descriptionsRead |= bit;
        return;
    }
}

void LoadTheatre(ScanState& s, AirbaseData& ab, ScanRun& run) {
    run.theatreName = QuotedValueAfterKey(s, kTheatreKey);
    s.AddLog("The mission theatre is '" + run.theatreName + "'");
    s.AddLog("");
    const std::string folder = AbDataFolder(s);
    // For theatre X the files are X.csv and X-Coords.csv in the abData folder.
    const std::string airfields = folder + run.theatreName + ".csv";
    const std::string coordinates = folder + run.theatreName + "-Coords.csv";
    s.AddLog("The airbase files:");
    s.AddLog("'" + airfields + "'");
    s.AddLog("'" + coordinates + "'");
    s.AddLog("");
    // A theatre that names another folder never reaches the file system.
    const bool plain = !UnsafeTheatreName(run.theatreName);
    if (plain && FileExists(airfields)) {
        LoadAirfieldTable(s, ab, airfields);
    } else {
        // A rejected name is reported the same way as a file that is not there.
        ReportMissingAirfieldFile(s, ab, airfields);
    }
    if (plain && FileExists(coordinates)) {
        LoadAirbaseCoordinates(s, ab, coordinates);
    } else {
        ReportMissingCoordinatesFile(s, ab, coordinates);
    }
}

}  // namespace

std::string AbDataFolder(const ScanState& s) {
    // An unset folder falls back to abData/ under the application folder.
    if (s.abDataFolder.empty()) return ApplicationFolder() + "abData/";
    return IncludeTrailingPathDelimiter(s.abDataFolder);
}

bool UnsafeTheatreName(std::string_view theatre) {
    // Any "..", even inside a longer name such as "a..b", is rejected, and so are either
    // separator, control bytes below 0x20 and 0x7F.
    if (theatre.find("..") != std::string_view::npos) return true;
    for (char c : theatre) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

void ReadMissionSettings(ScanState& s, AirbaseData& ab, ScanRun& run) {
    // All four memos are cleared first, so no text from an earlier scan stays when a key is
    // absent.
    for (const DescriptionKey& d : kDescriptions)
        (s.ui.*d.memo)->Lines().Clear();
    bool theatreSet = false;
    // Stops on the first line holding kCoalitionOpen without moving past it, so the coalition walk
    // starts on that line.
    while (!LineContains(kCoalitionOpen, s.currentLine)) {
        if (LineContains(kTheatreKey, s.currentLine)) {
            LoadTheatre(s, ab, run);
            theatreSet = true;
        } else if (LineContains(kSortieKey, s.currentLine)) {
            run.sortieText = QuotedValueAfterKey(s, kSortieKey);
            s.AddLog("The mission sortie is '" + run.sortieText + "'");
        } else {
            // Any other line may hold a description key; ReadDescriptionKey passes over lines that
            // hold none.
            ReadDescriptionKey(s, run, false);
        }
        s.currentLine = s.NextLine();
    }
    // A mission that names no map must not look its airbases up on the previous one's.
    if (!theatreSet) {
        ClearAirfieldTable(ab);
        ClearAirbaseCoordinates(ab);
    }
}

void ReadLateDescriptions(ScanState& s, ScanRun& run) {
    const int from = s.lineIndex;
    const int count = s.missionLines.Count();
    // from is the coalition table's end; the loop also ends as soon as all four descriptions are
    // marked read.
    for (int i = from; i < count && run.descriptionsRead != kAllDescriptions; ++i) {
        // A quick text test, so the cursor is moved only to lines that may hold a description key.
        if (s.missionLines[i].find("[\"description") == std::string_view::npos) continue;
        s.SetCursor(i);
        ReadDescriptionKey(s, run, true);
    }
    // Puts the cursor back, so FindSortie in CloseScan starts searching from the table's end.
    s.SetCursor(from);
}
