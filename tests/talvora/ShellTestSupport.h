// Temporary folders, fixture archives and a headless Talvora for the shell tests.
#pragma once

#include <string>
#include <vector>

#include "CapturedDialogs.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TStatusBar.h"
#include "TalvoraApp.h"
#include "TestSupport.h"

// A fixture file of tests/talvora/fixtures as bytes.
std::string FixtureText(const std::string& name);

// The place of path, taken now, as the intake hands it to the run.
ArchivePlace Placed(const std::string& path);

// Controls of the main and description windows a run writes to, and an app wired to them.
struct HeadlessControls {
    TListBox lstAnalysis;
    TStatusBar barStatus;
    TCheckBox chkReduceSpam, chkAirbaseInfo, chkShowAll;
    TMemo memMission, memBlues, memReds, memNeutrals;
    TLabel lblMizName, lblDateTime, lblTheatre;
    bool locked = false;
    bool busy = false;
    std::string repeatHint;
    int lockCalls = 0;

    void Wire(TalvoraApp& app);
    std::vector<std::string> Log() const;
};
