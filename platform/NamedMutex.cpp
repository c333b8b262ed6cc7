#include "NamedMutex.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "SysUtils.h"

namespace {

// The home the system records for the user, not $HOME; empty when there is none.
std::string HomeOfUser() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == ERANGE)
        buf.resize(buf.size() * 2);
    return found && found->pw_dir && *found->pw_dir ? std::string(found->pw_dir) : "";
}

// The folder, opened, when it is or now becomes the user's own one that no one else may write
// to; -1 otherwise. Anyone may take a name in /tmp first, as a folder, a link or a file, so
// there only a folder of mode 0700 serves.
int OpenOwnFolder(const std::string& path, bool shared) {
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    mkdir(folder.c_str(), 0700);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() ||
        (shared ? (st.st_mode & 0777) != 0700 : (st.st_mode & 022) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The user's lock folder with a trailing "/" and open, or "" and -1.
std::pair<std::string, int> OpenLockFolder() {
    struct Place {
        std::string path;
        bool shared;  // others may make names beside it
    };
    std::vector<Place> places;
    const char* chosen = std::getenv("MISSION_TOOLS_LOCK_FOLDER");
    if (chosen && *chosen) {
        places.push_back({chosen, false});
    } else {
        const std::string home = HomeOfUser();
        if (!home.empty() && DirectoryExists(home)) {
            mkdir((home + "/.config").c_str(), 0700);
            places.push_back({home + "/.config/mission-tools", false});
        }
        // A home the user may not write to (or one another user's folder took over) is the
        // same for every start of the user, and so is this folder.
        places.push_back({"/tmp/mission-tools-" + IntToStr(getuid()), true});
    }
    for (const Place& place : places) {
        int fd = OpenOwnFolder(place.path, place.shared);
        if (fd >= 0) return {ExcludeTrailingPathDelimiter(place.path) + "/", fd};
    }
    return {"", -1};
}

}  // namespace

std::string UserLockFolder() {
    auto [folder, fd] = OpenLockFolder();
    if (fd >= 0) close(fd);
    return folder;
}

TNamedMutex::TNamedMutex(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    auto [folder, dir] = OpenLockFolder();
    if (dir < 0) return;  // no lock possible: the caller runs unguarded
    lockFile_ = folder + safe + ".lock";
    // Inside the folder checked, whatever its name stands for meanwhile; a link in the lock
    // file's place is never followed, not even to create a file.
    int fd = openat(dir, (safe + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    close(dir);
    if (fd < 0) return;  // no lock possible: the caller runs unguarded
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        alreadyExists_ = errno == EWOULDBLOCK;
        close(fd);
        return;
    }
    fd_ = fd;
}

TNamedMutex::~TNamedMutex() {
    Close();
}

void TNamedMutex::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}
