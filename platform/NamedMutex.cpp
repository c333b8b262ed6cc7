#include "NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "SysUtils.h"

std::string UserRuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && *dir && DirectoryExists(dir)) return IncludeTrailingPathDelimiter(dir);
    std::string own = "/tmp/mission-tools-" + IntToStr(getuid());
    mkdir(own.c_str(), 0700);
    // Anyone may take a name in /tmp first, also as a link to somewhere else: only a folder
    // of the user's own that no one else may write to serves.
    struct stat st;
    if (lstat(own.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022) != 0)
        return "";
    return own + "/";
}

TNamedMutex::TNamedMutex(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    std::string folder = UserRuntimeFolder();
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
