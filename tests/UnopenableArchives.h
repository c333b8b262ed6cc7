// Chosen names that lead to no archive the system can open, for both programs' intake tests:
// each is made in an empty folder of its own as its a.miz; a drop of it is refused and a run
// must name the system's reason.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

struct UnopenableArchive {
    const char* what;
    std::function<std::string(const std::string& folder)> make;  // the chosen path
    const char* reason;                                          // the system's text
    const char* name;                                            // for pictures and folders
};

// folder/a.miz -> link1 -> ... -> link<count - 1> -> real.miz, count links in all.
inline std::string LinkChain(const std::string& folder, int count) {
    namespace fs = std::filesystem;
    std::ofstream(folder + "real.miz") << "archive";
    for (int i = 0; i < count; ++i) {
        const std::string name = i == 0 ? "a.miz" : "link" + std::to_string(i);
        fs::create_symlink(i + 1 < count ? "link" + std::to_string(i + 1) : "real.miz",
                           folder + name);
    }
    return folder + "a.miz";
}

inline const UnopenableArchive kUnopenableArchives[] = {
    {"a link to itself",
     [](const std::string& f) {
         std::filesystem::create_symlink("a.miz", f + "a.miz");
         return f + "a.miz";
     },
     "Too many levels of symbolic links", "link-loop"},
    {"a chain of 41 links, one more than the system follows",
     [](const std::string& f) { return LinkChain(f, 41); }, "Too many levels of symbolic links",
     "link-chain"},
    {"a link to a folder",
     [](const std::string& f) {
         std::filesystem::create_directory(f + "maps");
         std::filesystem::create_symlink("maps", f + "a.miz");
         return f + "a.miz";
     },
     "Is a directory", "link-to-folder"},
    {"a folder",
     [](const std::string& f) {
         std::filesystem::create_directory(f + "a.miz");
         return f + "a.miz";
     },
     "Is a directory", "folder"},
};

// What may be put in an archive's place once it was taken in, and what a run then says of it
// after "Cannot open '<path>': ".
struct PutInItsPlace {
    const char* what;
    const char* name;  // for pictures
    std::function<void(const std::string& archive)> put;
    const char* reason;
};

inline const PutInItsPlace kPutInItsPlace[] = {
    {"a link to another archive", "link-put",
     [](const std::string& archive) {
         std::filesystem::remove(archive);
         std::filesystem::create_symlink("other.miz", archive);
     },
     "a link was put in the archive's place since it was chosen"},
    {"a folder", "folder-put",
     [](const std::string& archive) {
         std::filesystem::remove(archive);
         std::filesystem::create_directory(archive);
     },
     "Is a directory"},
};
