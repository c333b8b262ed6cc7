// Chosen names that lead to no archive the system can open, for both programs' intake tests:
// each is made in an empty folder of its own, and the run must name the system's reason.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

struct UnopenableArchive {
    const char* what;
    std::function<std::string(const std::string& folder)> make;  // the chosen path
    const char* reason;                                          // the system's text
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
     "Too many levels of symbolic links"},
    {"a chain of 41 links, one more than the system follows",
     [](const std::string& f) { return LinkChain(f, 41); }, "Too many levels of symbolic links"},
    {"a link to a folder",
     [](const std::string& f) {
         std::filesystem::create_directory(f + "maps");
         std::filesystem::create_symlink("maps", f + "a.miz");
         return f + "a.miz";
     },
     "Is a directory"},
    {"a folder",
     [](const std::string& f) {
         std::filesystem::create_directory(f + "a.miz");
         return f + "a.miz";
     },
     "Is a directory"},
};
