#include "NamedMutex.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// The folder with a trailing "/" when it is, or now becomes, the user's own one that no one
// else may write to; anyone may take a name in /tmp first, also as a link to somewhere else.
std::string OwnFolder(const std::string& path) {
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    mkdir(folder.c_str(), 0700);
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022) != 0)
        return "";
    return folder + "/";
}

}  // namespace

std::string UserLockFolder() {
    const char* chosen = std::getenv("MISSION_TOOLS_LOCK_FOLDER");
    if (chosen && *chosen) return OwnFolder(chosen);
    const std::string home = HomeOfUser();
    if (!home.empty() && DirectoryExists(home)) {
        mkdir((home + "/.config").c_str(), 0700);
        const std::string folder = OwnFolder(home + "/.config/mission-tools");
        if (!folder.empty()) return folder;
    }
    // A home the user may not write to (or one another user's folder took over) is the same
    // for every start of the user, and so is this folder.
    return OwnFolder("/tmp/mission-tools-" + IntToStr(getuid()));
}

TNamedMutex::TNamedMutex(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    std::string folder = UserLockFolder();
    if (folder.empty()) return;  // no lock possible: the caller runs unguarded
    lockFile_ = folder + safe + ".lock";
    // A link in the lock file's place is never followed, not even to create a file.
    int fd = open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
