// Drops that start no run, for both programs' tests. Each is dropped after a run on an archive
// in a folder of its own; Save and Repeat after it must still act on that archive alone, and
// every file beside the names dropped (a real archive's earlier results, a user's own files)
// must stay as it was: not rewritten, not replaced.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"

struct RefusedDrop {
    const char* what;
    const char* name;  // for the pictures of its box
    std::function<std::vector<std::string>(const std::string& folder)> files;
    bool several = false;     // refused as a drop of several files
    const char* reason = "";  // what the box adds to the refusal
};

inline const RefusedDrop kRefusedDrops[] = {
    {"a file of another kind", "other-kind",
     [](const std::string& f) { return std::vector{f + "x.txt"}; }},
    {"another kind, named like an earlier result", "result-name",
     [](const std::string& f) { return std::vector{f + "a.log"}; }},
    {"a .miz that does not exist", "missing",
     [](const std::string& f) { return std::vector{f + "gone.miz"}; }, false,
     "does not exist: No such file or directory"},
    // file://.../a.miz%0D, where a.miz is a real archive.
    {"a real archive's name with a CR after it", "cr",
     [](const std::string& f) { return std::vector{f + "a.miz\r"}; }},
    {"a .miz in a folder that does not exist", "missing-folder",
     [](const std::string& f) { return std::vector{f + "no folder/a.miz"}; }, false,
     "does not exist: No such file or directory"},
    {"several files", "several",
     [](const std::string& f) {
         return std::vector{f + "a.miz", f + "x.txt"};
     },
     true},
    // A name no file can have (a NUL, an escaped "/") comes from the desktop as "".
    {"a name no file can have", "no-name",
     [](const std::string&) { return std::vector<std::string>{""}; }},
};

// The user's files in folder: a real archive a.miz with the earlier results of both programs,
// and a text x.txt with files named like its results. archive makes a.miz.
inline void PutUsersFiles(const std::string& folder,
                          const std::function<void(const std::string&)>& archive) {
    archive(folder + "a.miz");
    for (const char* name : {"a.log", "a.csv", "a.txt", "a - quenwick.log", "x.txt", "x.log",
                             "x.csv", "x - quenwick.log", "gone.log", "gone - quenwick.log"})
        WriteNewFile(folder + name, std::string("the user's own ") + name + "\n");
}

// Every name in folder with its fingerprint (bits, inode, bytes): a file replaced by one of
// the same bytes shows too.
inline std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = Fingerprint(entry.path().string());
    return files;
}
