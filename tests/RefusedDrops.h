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
#include "UnopenableArchives.h"

struct RefusedDrop {
    const char* what;
    const char* name;  // for the pictures of its box
    std::function<std::vector<std::string>(const std::string& folder)> files;
    bool several = false;         // refused as a drop of several files
    const char* missing = "";     // the system's reason why nothing is there by the name
    const char* unopenable = "";  // the system's reason why what is there cannot be opened
};

// What the box of a single drop of file adds to the refusal: the reason on a line of its own.
inline std::string BoxAdds(const RefusedDrop& c, const std::string& file) {
    if (*c.missing) return "\n'" + file + "' does not exist: " + c.missing;
    if (*c.unopenable) return "\nCannot open '" + file + "': " + c.unopenable;
    return "";
}

// The kinds of UnopenableArchives.h follow, each in the folder PutUsersFiles makes for it.
inline const std::vector<RefusedDrop> kRefusedDrops = [] {
    std::vector<RefusedDrop> drops = {
        {"a file of another kind", "other-kind",
         [](const std::string& f) { return std::vector{f + "x.txt"}; }},
        {"another kind, named like an earlier result", "result-name",
         [](const std::string& f) { return std::vector{f + "a.log"}; }},
        {"a .miz that does not exist", "missing",
         [](const std::string& f) { return std::vector{f + "gone.miz"}; }, false,
         "No such file or directory"},
        // file://.../a.miz%0D, where a.miz is a real archive.
        {"a real archive's name with a CR after it", "cr",
         [](const std::string& f) { return std::vector{f + "a.miz\r"}; }},
        {"a .miz in a folder that does not exist", "missing-folder",
         [](const std::string& f) { return std::vector{f + "no folder/a.miz"}; }, false,
         "No such file or directory"},
        {"several files", "several",
         [](const std::string& f) {
             return std::vector{f + "a.miz", f + "x.txt"};
         },
         true},
        // A name no file can have (a NUL, an escaped "/") comes from the desktop as "".
        {"a name no file can have", "no-name",
         [](const std::string&) { return std::vector<std::string>{""}; }},
    };
    for (const UnopenableArchive& u : kUnopenableArchives)
        drops.push_back({u.what, u.name,
                         [&u](const std::string& f) { return std::vector{f + u.name + "/a.miz"}; },
                         false, "", u.reason});
    return drops;
}();

// The user's files in folder: a real archive a.miz with the earlier results of both programs,
// a text x.txt with files named like its results, and each name of UnopenableArchives.h in a
// folder of its own. archive makes a.miz.
inline void PutUsersFiles(const std::string& folder,
                          const std::function<void(const std::string&)>& archive) {
    archive(folder + "a.miz");
    for (const char* name : {"a.log", "a.csv", "a.txt", "a - quenwick.log", "x.txt", "x.log",
                             "x.csv", "x - quenwick.log", "gone.log", "gone - quenwick.log"})
        WriteNewFile(folder + name, std::string("the user's own ") + name + "\n");
    for (const UnopenableArchive& u : kUnopenableArchives) {
        std::filesystem::create_directory(folder + u.name);
        u.make(folder + u.name + "/");
        WriteNewFile(folder + u.name + "/a.log", "the user's own a.log\n");
    }
}

// Every name in folder and the folders in it (no link followed), by its path in folder, with
// its fingerprint (bits, inode, bytes): a file replaced by one of the same bytes shows too.
inline std::map<std::string, std::string> FilesIn(const std::string& folder,
                                                  const std::string& under = "") {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + under)) {
        const std::string name = under + entry.path().filename().string();
        files[name] = Fingerprint(entry.path().string());
        if (std::filesystem::is_directory(entry.symlink_status()))
            files.merge(FilesIn(folder, name + "/"));
    }
    return files;
}
