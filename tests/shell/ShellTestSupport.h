// Temporary folders, fixture archives and a headless Talvora for the shell tests.
#pragma once

#include <string>
#include <vector>

#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TStatusBar.h"
#include "TalvoraApp.h"
#include "TestSupport.h"

// A fresh folder under the system's temp folder, removed with its content at the end; the
// current folder is restored too.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }  // with a trailing "/"
    std::string Write(const std::string& name, const std::string& content) const {
        return dir_.Write(name, content);
    }

  private:
    std::string oldCwd_;  // restored before dir_ goes
    TempDir dir_;
    std::string path_;
};

std::string ReadFile(const std::string& path);
std::string FixtureText(const std::string& name);

// Builds a zip archive at target from (entry name, content) pairs with the real 7z.
void MakeArchive(const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::vector<std::string>& extraSwitches = {});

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

// Collects beeps and message boxes while alive.
struct DialogRecorder {
    DialogRecorder();
    ~DialogRecorder();
    int beeps = 0;
    std::vector<std::string> boxes;   // every message box
    std::vector<std::string> errors;  // the error boxes among them
};
