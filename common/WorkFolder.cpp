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

// Deletes everything inside the open folder dir, relative to it, so a folder renamed or
// replaced meanwhile is never the one emptied. Links are removed, never followed; what
// cannot be removed stays.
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
        struct stat st;
        if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            unlinkat(dir, name.c_str(), 0);
            continue;
        }
        fchmodat(dir, name.c_str(), (st.st_mode & 07777) | S_IRWXU, 0);
        const int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
            EmptyFolderAt(sub);
            close(sub);
        }
        unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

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

WorkFolderTake TakeWorkFolder(const std::string& workFolder, WorkFolderHold& hold) {
    hold.Reset();
    const std::string folder = ExcludeTrailingPathDelimiter(workFolder);
    if (folder.empty()) return WorkFolderTake::Failed;
    // Another run may remove the folder between our open and our lock; a few rounds settle it.
    for (int round = 0; round < 20; ++round) {
        struct stat named;
        if (lstat(folder.c_str(), &named) == 0 && !S_ISDIR(named.st_mode))
            unlink(folder.c_str());  // a link or a file goes as itself
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return WorkFolderTake::Failed;
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == EACCES && lstat(folder.c_str(), &named) == 0 &&
            S_ISDIR(named.st_mode)) {
            // A left-over folder its owner cannot read: ours to open again.
            chmod(folder.c_str(), (named.st_mode & 07777) | S_IRWXU);
            fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) continue;
            return WorkFolderTake::Failed;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            close(fd);
            return err == EWOULDBLOCK ? WorkFolderTake::Busy : WorkFolderTake::Failed;
        }
        struct stat locked;
        if (fstat(fd, &locked) != 0 || lstat(folder.c_str(), &named) != 0 ||
            !SameFile(locked, named)) {
            close(fd);  // the run before us removed it meanwhile
            continue;
        }
        fchmod(fd, (locked.st_mode & 07777) | S_IRWXU);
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

void OwnExtractedFiles(const std::string& folder, const std::vector<std::string>& names) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    for (const std::string& name : names) {
        const std::string path = base + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        fchmodat(AT_FDCWD, path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR,
                 AT_SYMLINK_NOFOLLOW);
    }
}
