// 7-Zip folders as a user writes them in the settings, with the start-up lines each must give
// and the reason a run names when it cannot start that 7-Zip: for tests that start a program's
// window on each in turn.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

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
    return {
        {"a folder written without its closing /",
         folder + "7zip",
         {searching, "Found 7-Zip exe: '\"" + runnable + "\"' :)",
          "Now you can drag'n'drop a .miz archive here >>", ""},
         ""},
        {"a folder that is not there",
         folder + "no-7-zip",
         {searching,
          "Error: 7-Zip exe cannot be run (No such file or directory): '\"" + folder +
              "no-7-zip/7z\"' :(",
          ""},
         " - No such file or directory: '" + folder + "no-7-zip/7z'"},
        {"a 7z that may not be run",
         folder + "plain/",
         {searching, "Error: 7-Zip exe cannot be run (Permission denied): '\"" + plain + "\"' :(",
          ""},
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
