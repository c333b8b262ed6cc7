/*
 * Implements the gated and ungated log writers, the CSV writer, the line cursor over missionLines
 * and a look-back search near the cursor.
 */
#include "ScanState.h"

void ScanState::AddLog(std::string_view line) {
    if (logEnabled) AddLogAlways(line);
}

void ScanState::AddLogAlways(std::string_view line) {
    TListBox& log = *ui.lstAnalysis;
    log.Items().Add(line);
    // Selecting the last item keeps the newest log line in view.
    log.SetItemIndex(log.Items().Count() - 1);
}

void ScanState::AddCsvLine(std::string_view line) {
    csvLines.Add(line);
}

std::string_view ScanState::NextLine() {
    ++lineIndex;
    return missionLines.Strings(lineIndex);
}

void ScanState::SetCursor(int index) {
    lineIndex = index;
    currentLine = missionLines.Strings(index);
}

bool FoundInLastLines(const ScanState& s, std::string_view text) {
    for (int i = s.lineIndex; i >= 0 && i >= s.lineIndex - 19; --i)
        if (i < s.missionLines.Count() && LineContains(text, s.missionLines[i])) return true;
    return false;
}
