#include "FolderHold.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// path ("" is the current folder) leads to the folder whose status is held.
bool LeadsTo(const std::string& path, const struct stat& held) {
    struct stat st;
    return stat(path.empty() ? "." : path.c_str(), &st) == 0 && st.st_dev == held.st_dev &&
           st.st_ino == held.st_ino;
}

}  // namespace

FolderHold::~FolderHold() {
    Reset();
}

FolderHold::FolderHold(FolderHold&& other) noexcept : fd_(other.fd_), error_(other.error_) {
    other.fd_ = -1;
}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderHold::Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    error_ = 0;
}

bool FolderHold::Open(const std::string& folder) {
    Reset();
    fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
    return fd_ >= 0;
}

std::string FolderHold::PathNow(const std::string& known) const {
    struct stat held;
    if (fd_ < 0 || fstat(fd_, &held) != 0) return known;
    if (LeadsTo(known, held)) return known;
    // The system's name for it, asked again when a rename meanwhile makes it lead elsewhere.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int round = 0; round < 3 && held.st_nlink > 0; ++round) {
        char link[PATH_MAX];
        const ssize_t n = readlink(self.c_str(), link, sizeof link);
        if (n <= 0 || n >= PATH_MAX || link[0] != '/') break;
        std::string now(link, static_cast<size_t>(n));
        if (!LeadsTo(now, held)) continue;
        if (now.back() != '/') now += '/';
        return now;
    }
    // A removed folder keeps no links; its name from the system ends in " (deleted)".
    return fstat(fd_, &held) == 0 && held.st_nlink == 0 ? "(removed folder)/"
                                                        : "(unreachable folder)/";
}

int OpenForReading(const FileAt& file) {
    // Without O_NONBLOCK a named pipe in the file's place would hold the open for ever.
    return openat(file.dir, file.name.c_str(),
                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | (file.InHeldFolder() ? O_NOFOLLOW : 0));
}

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

void RemoveEntryAt(int dir, const std::string& name, const EnteringFolder& entering) {
    if (unlinkat(dir, name.c_str(), 0) == 0 || errno != EISDIR) return;
    const int at = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return;
    if (entering) entering(name);
    const int sub = OpenOwnedFolder(at);
    close(at);
    if (sub >= 0) {
        EmptyFolderAt(sub, nullptr, entering);
        close(sub);
    }
    unlinkat(dir, name.c_str(), AT_REMOVEDIR);  // a link in its place now is not a folder
}

void EmptyFolderAt(int dir, const char* keep, const EnteringFolder& entering) {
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
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
            !(keep && std::strcmp(e->d_name, keep) == 0))
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& name : names)
        RemoveEntryAt(dir, name, entering);
}
