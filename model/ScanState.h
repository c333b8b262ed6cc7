// The state one analysis works on: the mission, dictionary and CSV line lists, the line
// cursor, the log gate and the log and CSV writers. The shell owns one for the whole run
// of the program; tests make their own.
#pragma once

#include <string>
#include <string_view>

#include "DictIndex.h"
#include "MizLinkUnit.h"
#include "SysUtils.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TStatusBar.h"
#include "TStringList.h"

// The controls a scan writes to and reads; owned by the windows (or a test), never null
// while a scan runs.
struct ScanView {
    TListBox* lstAnalysis = nullptr;
    TStatusBar* barStatus = nullptr;
    TCheckBox* chkReduceSpam = nullptr;
    TCheckBox* chkAirbaseInfo = nullptr;
    TCheckBox* chkShowAll = nullptr;
    // Mission Descriptions window.
    TMemo* memMission = nullptr;
    TMemo* memBlues = nullptr;
    TMemo* memReds = nullptr;
    TMemo* memNeutrals = nullptr;
    TLabel* lblMizName = nullptr;
    TLabel* lblDateTime = nullptr;
    TLabel* lblTheatre = nullptr;
};

struct ScanState {
    ScanView ui;

    TStringList missionLines;
    TStringList dictLines;
    TStringList csvLines;
    TLinkUnitMap linkUnits;

    // The line under the cursor; a view into missionLines, valid while it is unchanged.
    std::string_view currentLine;
    int lineIndex = 0;  // 0-based; log lines print it plus one
    bool logEnabled = true;
    bool verboseTrace = false;
    int totalUnits = 0;

    // Set by the shell before a run.
    std::string archivePath;
    TDateTime archiveDateTime = 0;
    // Folder of the theatres' airbase files, ending in a separator; empty means the
    // abData folder beside the executable.
    std::string abDataFolder;

    // The coalition walk's own values; they live as long as the program.
    std::string coalitionKey;
    int coalitionMask = 0;
    int currentCoalitionCode = 8;
    int coalitionKeyPos = 0;  // column of the first coalition key line ever met

    // Built from dictLines for the length of one scan.
    DictIndex dictIndex;

    // Appends to the log and moves the caret to the new line, only while logEnabled.
    void AddLog(std::string_view line);
    // As AddLog, whatever logEnabled says.
    void AddLogAlways(std::string_view line);
    void AddCsvLine(std::string_view line);
    // Advances the cursor and returns the new line; past the last line lineIndex stays
    // raised and EStringListError is thrown.
    std::string_view NextLine();
    // Puts the cursor on a line again (a reader that rewinds).
    void SetCursor(int index);
};

// Case-sensitive substring test; an empty key or line gives false.
inline bool LineContains(std::string_view key, std::string_view line) {
    return !key.empty() && !line.empty() && line.find(key) != std::string_view::npos;
}

// text occurs on the line under the cursor or on one of the 19 lines before it.
bool FoundInLastLines(const ScanState& s, std::string_view text);
