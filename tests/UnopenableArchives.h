// Chosen names that lead to no archive the system can open, for both programs' intake tests:
// each is made in an empty folder of its own as its a.miz; a drop of it is refused and a run
// must name the system's reason.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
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

// A named pipe at path, as mkfifo makes it.
inline void MakePipe(const std::string& path) {
    if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path);
}

// A socket's name at path, left behind by a socket bound there and closed. It is bound through
// its open folder: a socket's path may be no longer than 107 bytes, a test folder's may.
inline void MakeSocket(const std::string& path) {
    const std::filesystem::path p(path);
    const int folder = open(p.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::string name =
        "/proc/self/fd/" + std::to_string(folder) + "/" + p.filename().string();
    std::strncpy(at.sun_path, name.c_str(), sizeof at.sun_path - 1);
    const bool bound = folder >= 0 && s >= 0 && name.size() < sizeof at.sun_path &&
                       bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    if (s >= 0) close(s);
    if (folder >= 0) close(folder);
    if (!bound) throw std::runtime_error("bind " + path);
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
    // Opening a pipe for reading waits for a writer; the check must not.
    {"a named pipe",
     [](const std::string& f) {
         MakePipe(f + "a.miz");
         return f + "a.miz";
     },
     "Is a named pipe", "pipe"},
    {"a socket",
     [](const std::string& f) {
         MakeSocket(f + "a.miz");
         return f + "a.miz";
     },
     "Is a socket", "socket"},
    {"a link to a device",
     [](const std::string& f) {
         std::filesystem::create_symlink("/dev/null", f + "a.miz");
         return f + "a.miz";
     },
     "Is a device", "link-to-device"},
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
    {"a named pipe", "pipe-put",
     [](const std::string& archive) {
         std::filesystem::remove(archive);
         MakePipe(archive);
     },
     "Is a named pipe"},
    {"a socket", "socket-put",
     [](const std::string& archive) {
         std::filesystem::remove(archive);
         MakeSocket(archive);
     },
     "Is a socket"},
};
