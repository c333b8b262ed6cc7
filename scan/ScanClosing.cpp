#include "ScanClosing.h"

#include "Airbase.h"
#include "CsvField.h"
#include "Dictionary.h"
#include "MissionSettings.h"
#include "Output.h"
#include "QuotedValue.h"
#include "SysUtils.h"

namespace {

constexpr std::string_view kSortieKey = "[\"sortie\"] = ";

bool ReduceSpam(const ScanState& s) {
    return s.ui.chkReduceSpam->Checked();
}

// The sortie line after the coalition table, if any, gives the sortie's dictionary text.
// The search never advances past the last line.
void FindSortie(ScanState& s, ScanRun& run) {
    const int last = s.missionLines.Count() - 1;
    while (s.lineIndex < last) {
        if (LineContains(kSortieKey, s.currentLine)) {
            run.sortieText = LookupDictLine(s, DictNeedle(QuotedValueAfterKey(s, kSortieKey)));
            s.AddLog("");
            s.AddLog("The mission sortie is '" + run.sortieText + "'");
            s.AddLog("");
            return;
        }
        s.currentLine = s.NextLine();
    }
}

void SetDescriptionLabels(ScanState& s, const ScanRun& run) {
    const std::string date = FormatDateTime(" yyyy-mmm-dd '/' hh:mm:ss", s.archiveDateTime);
    s.ui.lblMizName->Caption = "Mission file           = '" + s.archivePath + "'";
    s.ui.lblDateTime->Caption = "Mission FILE date/time = " + date;
    s.ui.lblTheatre->Caption =
        "Mission theatre/sortie = '" + run.theatreName + "' / '" + run.sortieText + "'";
}

// Runs the cursor to a line holding "E-O-F" or past the last line; the latter is the
// ordinary end and is reported with the last line.
void RunToEndOfText(ScanState& s) {
    try {
        while (!LineContains("E-O-F", s.currentLine))
            s.currentLine = s.NextLine();
    } catch (...) {
        const int count = s.missionLines.Count();
        const int last = s.lineIndex < count ? s.lineIndex - 1 : count - 1;
        s.AddLog("reached line " + IntToStr(s.lineIndex) + ": " +
                 std::string(last >= 0 ? s.missionLines[last] : std::string_view()));
        s.AddLog("");
        s.AddLog("=== Game Over! ===");
        s.AddLog("");
    }
}

}  // namespace

void CloseScan(ScanState& s, AirbaseData& ab, ScanRun& run) {
    ReadLateDescriptions(s, run);
    FindSortie(s, run);
    SetDescriptionLabels(s, run);

    CollectLinkUnits(s, run.blueCoalition);
    CollectLinkUnits(s, run.redCoalition);
    CollectLinkUnits(s, run.neutralCoalition);

    s.logEnabled = !ReduceSpam(s);
    if (s.ui.chkAirbaseInfo->Checked() && !ReduceSpam(s)) {
        s.AddLog("Theatre Airfields Table:");
        PrintAirfieldTable(s, ab);
        s.AddLog("Airbase Coordinates Table:");
        PrintAirbaseCoordinates(s, ab);
        s.AddLog("Link Units Table:");
        PrintLinkUnitsTable(s);
    }

    RunToEndOfText(s);

    const std::string dashes(65, '-');
    s.AddLog("Summary:");
    PrintCoalitionSummary(s, run.blueCoalition);
    PrintCoalitionSummary(s, run.redCoalition);
    PrintCoalitionSummary(s, run.neutralCoalition);
    s.AddLog(dashes);
    s.AddLog("Total number of units = " + IntToStr(s.totalUnits));
    s.AddLog(dashes);
    s.AddLog("");

    // The head lines' values are quoted like the rows' fields, so a ";" in a name stays in
    // its cell.
    std::string head = "Mission:;";
    AppendField(head, "'" + ExtractFileName(s.archivePath) + "'");
    s.AddCsvLine(head);
    head = "Theatre:;";
    AppendFieldText(head, "'" + run.theatreName + "'");
    s.AddCsvLine(head);
    WriteRequiredModules(s, run.requiredModules);

    s.logEnabled = !ReduceSpam(s);
    s.AddLog("Group Details:");
    WriteGroupDetails(s, ab, run.blueCoalition);
    WriteGroupDetails(s, ab, run.redCoalition);
    WriteGroupDetails(s, ab, run.neutralCoalition);

    s.logEnabled = true;
}
