#include "WorkFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SysUtils.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder of the running user's that no one else may write: the only kind a run takes.
bool OwnPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens for reading the folder that the path descriptor at stands for, first giving its owner
// every right on it when it lacks one (an earlier run's remains may have none). Both act on
// that very folder, never on a name.
int OpenOwnedFolder(int at) {
    struct stat st;
    if (fstat(at, &st) != 0) return -1;
    if ((st.st_mode & S_IRWXU) != S_IRWXU) {
        // A path descriptor takes no fchmod; its /proc name leads to the same folder.
        const std::string self = "/proc/self/fd/" + std::to_string(at);
        chmod(self.c_str(), (st.st_mode & 07777) | S_IRWXU);
    }
    return openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Deletes everything inside the open folder dir, relative to it, so a folder renamed or
// replaced meanwhile is never the one emptied. Links are removed, never followed; a folder is
// opened without following a link and changed and emptied through that descriptor; what cannot
// be removed stays.
void EmptyFolderAt(int dir) {
    const int listFd = dup(dir);
    if (listFd < 0) return;
    DIR* d = fdopendir(listFd);
    if (!d) {
        close(listFd);
        return;
    }
    rewinddir(d);
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& name : names) {
        if (unlinkat(dir, name.c_str(), 0) == 0 || errno != EISDIR) continue;
        const int at = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (at < 0) continue;
        if (WorkFolderEntryHook()) WorkFolderEntryHook()(name);
        const int sub = OpenOwnedFolder(at);
        close(at);
        if (sub >= 0) {
            EmptyFolderAt(sub);
            close(sub);
        }
        unlinkat(dir, name.c_str(), AT_REMOVEDIR);  // a link in its place now is not a folder
    }
}

}  // namespace

std::function<void(const std::string& name)>& WorkFolderEntryHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

WorkFolderHold::~WorkFolderHold() {
    Reset();
}

WorkFolderHold::WorkFolderHold(WorkFolderHold&& other) noexcept
    : fd_(other.fd_), folder_(std::move(other.folder_)) {
    other.fd_ = -1;
}

WorkFolderHold& WorkFolderHold::operator=(WorkFolderHold&& other) noexcept {
    if (this != &other) {
        Reset(other.fd_, std::move(other.folder_));
        other.fd_ = -1;
    }
    return *this;
}

void WorkFolderHold::Reset(int fd, std::string folder) {
    if (fd_ >= 0) close(fd_);  // closing lets go of the lock
    fd_ = fd;
    folder_ = std::move(folder);
}

std::string WorkFolderHold::Inside() const {
    return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) + "/" : folder_ + "/";
}

WorkFolderTake TakeWorkFolder(const std::string& workFolder, WorkFolderHold& hold) {
    hold.Reset();
    const std::string folder = ExcludeTrailingPathDelimiter(workFolder);
    if (folder.empty()) return WorkFolderTake::Failed;
    // Another run may remove the folder between our open and our lock; a few rounds settle it.
    for (int round = 0; round < 20; ++round) {
        if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return WorkFolderTake::Failed;
        const int at = open(folder.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (at < 0) {
            if (errno == ENOENT) continue;
            // A link or a file in its place is left as it is: it may be the user's own.
            return errno == ELOOP || errno == ENOTDIR ? WorkFolderTake::Foreign
                                                      : WorkFolderTake::Failed;
        }
        struct stat st;
        if (fstat(at, &st) != 0 || !OwnPrivateFolder(st)) {
            close(at);
            return WorkFolderTake::Foreign;
        }
        const int fd = OpenOwnedFolder(at);
        close(at);
        if (fd < 0) return WorkFolderTake::Failed;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            close(fd);
            return err == EWOULDBLOCK ? WorkFolderTake::Busy : WorkFolderTake::Failed;
        }
        struct stat locked, named;
        if (fstat(fd, &locked) != 0 || lstat(folder.c_str(), &named) != 0 ||
            !SameFile(locked, named)) {
            close(fd);  // the run before us removed it meanwhile
            continue;
        }
        fchmod(fd, S_IRWXU);  // an earlier run's folder, too, is the user's alone from now on
        // Emptied, not deleted and made again: deleting would drop the lock.
        EmptyFolderAt(fd);
        hold.Reset(fd, folder);
        return WorkFolderTake::Ready;
    }
    return WorkFolderTake::Failed;
}

bool TakeWorkFolderLogged(const std::string& folder, WorkFolderHold& hold, const LogFn& log,
                          std::string_view failedLine) {
    switch (TakeWorkFolder(folder, hold)) {
        case WorkFolderTake::Ready:
            return true;
        case WorkFolderTake::Busy:
            log("Ooops :( Another run is using '" + ExcludeTrailingPathDelimiter(folder) +
                "'; try again when it has ended :(");
            return false;
        case WorkFolderTake::Foreign:
            log("Ooops :( Not a work folder of yours alone: '" +
                ExcludeTrailingPathDelimiter(folder) + "' :(");
            log(" - it is left as it is; move it away and try again");
            return false;
        case WorkFolderTake::Failed:
            break;
    }
    log(failedLine);
    return false;
}

void RemoveWorkFolder(WorkFolderHold& hold) {
    if (!hold.Held()) return;
    EmptyFolderAt(hold.Fd());
    struct stat locked, named;
    if (fstat(hold.Fd(), &locked) == 0 && lstat(hold.Folder().c_str(), &named) == 0 &&
        SameFile(locked, named))
        rmdir(hold.Folder().c_str());
    hold.Reset();
}

void OwnExtractedFiles(int folderFd, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        fchmodat(folderFd, name.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR,
                 AT_SYMLINK_NOFOLLOW);
    }
}
