// 7-Zip folders as a user writes them in the settings, with the start-up lines each must give
// and the reason a run names when it cannot start that 7-Zip: for tests that start a program's
// window on each in turn.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "Registry.h"
#include "TestSupport.h"

struct SevenZipSetting {
    std::string what;
    std::string path;                // the value "Path"
    std::vector<std::string> lines;  // the log's first lines
    std::string notStarted;          // the line after a run's "could not start"; "" if it runs
};

// The settings, with a 7z that may be run in folder + "7zip/" and one that may not in
// folder + "plain/"; folder ends with "/".
inline std::vector<SevenZipSetting> SevenZipSettings(const std::string& folder) {
    auto program = [&](const std::string& name, mode_t mode) {
        std::filesystem::create_directories(folder + name);
        const std::string path = folder + name + "/7z";
        std::ofstream(path) << "#!/bin/sh\nexit 0\n";
        chmod(path.c_str(), mode);
        return path;
    };
    const std::string runnable = program("7zip", 0755), plain = program("plain", 0644);
    const std::string searching = "Searching a 7-Zip installation ...";
    const std::string cannot = "Error: 7-Zip exe cannot be run :(";
    return {
        {"a folder written without its closing /",
         folder + "7zip",
         {searching, "Found 7-Zip exe: '\"" + runnable + "\"' :)",
          "Now you can drag'n'drop a .miz archive here >>", ""},
         ""},
        {"a folder that is not there",
         folder + "no-7-zip",
         {searching, cannot, " - No such file or directory: '" + folder + "no-7-zip/7z'", ""},
         " - No such file or directory: '" + folder + "no-7-zip/7z'"},
        {"a 7z that may not be run",
         folder + "plain/",
         {searching, cannot, " - Permission denied: '" + plain + "'", ""},
         " - Permission denied: '" + plain + "'"},
    };
}

// While alive, the registry store is a file of its own in folder that names path as the 7-Zip
// folder.
class SevenZipSettingStored {
  public:
    SevenZipSettingStored(const std::string& folder, const std::string& path) {
        SetRegistryStorePath(folder + "registry.ini");
        std::filesystem::remove(folder + "registry.ini");
        RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Path", path);
    }
    ~SevenZipSettingStored() { SetRegistryStorePath(""); }
    SevenZipSettingStored(const SevenZipSettingStored&) = delete;
    SevenZipSettingStored& operator=(const SevenZipSettingStored&) = delete;
};

// A program's window as the start-up test looks at it: the window, its log and the height of
// the log's rows.
struct StartedLog {
    Fl_Window* window;
    Fl_Browser* log;
    int row;
};

// For each of SevenZipSettings(folder), stored in folder in turn: start shows the program's
// window anew; its log begins with the setting's lines, in view, the outcome's row drawn, and
// what each line that names a path says before it unscrolled at the window's designed size. Where
// 7-Zip cannot start, a run that run starts then logs couldNotStart and the setting's notStarted
// after it, whose reason shows however long the program's path. Pictures go to
// BIN_DIR/<name>-start-N.ppm and <name>-start-run-N.ppm.
inline void ExpectStartUpLogs(const std::string& folder, const std::string& name,
                              const std::function<StartedLog()>& start,
                              const std::function<void()>& run, const std::string& couldNotStart) {
    int picture = 0;
    for (const SevenZipSetting& setting : SevenZipSettings(folder)) {
        SCOPED_TRACE(setting.what);
        Application->DestroyForms();
        desktop::Pump();
        SevenZipSettingStored stored(folder, setting.path);
        const StartedLog shown = start();
        ASSERT_NE(shown.log, nullptr);
        // The search's lines come first; others may follow.
        EXPECT_EQ(desktop::FirstLinesInView(shown.log, setting.lines.size()), setting.lines);
        for (const std::string& line : setting.lines) {
            if (line.find(": '") == std::string::npos) continue;
            EXPECT_TRUE(desktop::ShowsBeforeItsPath(shown.log, line)) << line;
        }
        EXPECT_GT(desktop::DarkPixels(desktop::Grab(shown.window, shown.log->x() + 2,
                                                    shown.log->y() + 2 + shown.row,
                                                    shown.log->w() - 20, shown.row)),
                  20);
        const std::string pictures = std::string(BIN_DIR) + "/" + name + "-start-";
        desktop::SavePicture(shown.window, pictures + std::to_string(++picture) + ".ppm");
        if (setting.notStarted.empty()) continue;
        run();
        desktop::Pump();
        desktop::SavePicture(shown.window, pictures + "run-" + std::to_string(picture) + ".ppm");
        std::vector<std::string> all;
        for (int i = 1; i <= shown.log->size(); ++i)
            all.push_back(desktop::Shown(shown.log->text(i)));
        const std::vector<std::string> lines = {couldNotStart, setting.notStarted};
        EXPECT_NE(std::search(all.begin(), all.end(), lines.begin(), lines.end()), all.end())
            << ::testing::PrintToString(all);
        EXPECT_TRUE(desktop::ShowsBeforeItsPath(shown.log, setting.notStarted));
    }
}
