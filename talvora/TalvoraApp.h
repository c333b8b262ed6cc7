// The program-wide state of Talvora around one analysis: the scan state and airbase tables
// that live as long as the program, the values of the archive pipeline, and the few things
// the run asks of the main window. The main window owns one; tests make their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AirbaseData.h"
#include "ArchivePlace.h"
#include "ScanState.h"
#include "WorkFolder.h"

struct TalvoraApp {
    ScanState scan;
    AirbaseData airbase;

    std::string missionPath;  // folder of the last archive, with a trailing separator
    std::string archivePath;  // the last archive taken in
    // Its folders, held from its intake to the next one: the run and the saves act through
    // them, never through the path again.
    ArchivePlace place;
    bool acceptTrk = false;   // Shift+Alt+V: ".trk" archives go in like ".miz"
    std::string sevenZipExe;  // the 7-Zip program, "" when none was found
    WorkFolderHold workHold;  // the run's own work folder, from its extraction to its end
    bool running = false;     // a run is under way, its message boxes included
    std::string missionFile;  // "mission", "" or "invalid"
    std::string archiveName;  // the archive's file name in the work folder
    std::vector<std::string> sevenZipArgs;
    std::string versionText;  // the About window's version caption, for the log header

    // What the run asks of the windows; each may be left empty.
    std::function<void(bool locked)> lockControls;  // the nine controls of a run
    std::function<void(bool busy)> busyCursor;
    std::function<void(const std::string&)> setRepeatHint;
    // The scan; the real one unless a test puts its own.
    std::function<void(TalvoraApp&)> scanMission;
};

// The real scan of the extracted mission.
void RunMissionScan(TalvoraApp& app);
