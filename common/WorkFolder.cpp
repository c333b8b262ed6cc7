#include "WorkFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "SysUtils.h"

namespace {

// A folder of the running user's that no one else may write: the only kind a run takes.
bool OwnPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end);
}

bool IsArchiveCopyName(const std::string& name) {
    return EndsWithIgnoringCase(name, ".miz") || EndsWithIgnoringCase(name, ".trk");
}

// A name a run leaves in its work folder: the archive's copy, the entries it takes and the
// temporary files 7-Zip ("<copy>.tmp", "<copy>.tmp1") and the writes ("." + name +
// ".tmp-XXXXXX") leave when stopped half-way.
bool IsLeftByARun(const std::string& name) {
    if (name == "mission" || name == "dictionary" || IsArchiveCopyName(name)) return true;
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    const std::string before = name.substr(0, tmp), after = name.substr(tmp + 4);
    if (IsArchiveCopyName(before) && after.find_first_not_of("0123456789") == std::string::npos)
        return true;
    return name[0] == '.' && after.size() == 7 && after[0] == '-' && IsLeftByARun(before.substr(1));
}

// The names in the open folder dir but "." and ".."; false when it cannot be read.
bool NamesIn(int dir, std::vector<std::string>& names) {
    const int listFd = dup(dir);
    if (listFd < 0) return false;
    DIR* d = fdopendir(listFd);
    if (!d) {
        close(listFd);
        return false;
    }
    rewinddir(d);
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    closedir(d);
    return true;
}

// The names in the open folder dir, when it holds nothing but what a run leaves: no folder,
// at most one archive copy. False when it holds more, or cannot be read.
bool OnlyWhatARunLeaves(int dir, std::vector<std::string>& names) {
    std::vector<std::string> all;
    if (!NamesIn(dir, all)) return false;
    bool only = true;
    int copies = 0;
    for (const std::string& name : all) {
        if (name == kWorkFolderMark) continue;
        struct stat st;
        if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode) ||
            !IsLeftByARun(name) || (IsArchiveCopyName(name) && ++copies > 1))
            only = false;
        names.push_back(name);
    }
    return only;
}

// The open folder dir holds nothing.
bool FolderIsEmpty(int dir) {
    std::vector<std::string> names;
    return NamesIn(dir, names) && names.empty();
}

// The mark's text, in two parts: head names the program's work folder and this folder's inode
// number; identity tells this very folder from a later one that gets its number (a copy
// restored after it was removed): its birth time and its file handle (inode and generation),
// each where the file system gives it, else empty. Both stay when the file system is mounted
// anew; the device number may not, and is left out. False when the folder cannot be looked at.
bool MarkText(int dir, const std::string& name, std::string& head, std::string& identity) {
    struct statx sx;
    if (statx(dir, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0 ||
        !(sx.stx_mask & STATX_INO))
        return false;
    head = "work folder " + name + "\ninode " + std::to_string(sx.stx_ino) + "\n";
    identity.clear();
    // Some file systems answer with a birth time of zero for every file: no birth time.
    if ((sx.stx_mask & STATX_BTIME) && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0)) {
        char ns[16];
        std::snprintf(ns, sizeof ns, "%09u", static_cast<unsigned>(sx.stx_btime.tv_nsec));
        identity += "born " + std::to_string(sx.stx_btime.tv_sec) + "." + ns + "\n";
    }
    alignas(file_handle) char buffer[sizeof(file_handle) + MAX_HANDLE_SZ];
    auto* handle = reinterpret_cast<file_handle*>(buffer);
    handle->handle_bytes = MAX_HANDLE_SZ;
    int mountId = 0;
    if (name_to_handle_at(dir, "", handle, &mountId, AT_EMPTY_PATH) == 0) {
        static const char digits[] = "0123456789abcdef";
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(buffer) + offsetof(file_handle, f_handle);
        identity += "handle " + std::to_string(handle->handle_type) + ":";
        for (unsigned i = 0; i < handle->handle_bytes && i < MAX_HANDLE_SZ; ++i) {
            identity += digits[bytes[i] >> 4];
            identity += digits[bytes[i] & 15];
        }
        identity += "\n";
    }
    return true;
}

// Marks the open folder dir, which this run has just made as name, as a run's work folder.
bool MarkFolder(int dir, const std::string& name) {
    std::string head, identity;
    if (!MarkText(dir, name, head, identity)) return false;
    const std::string text = head + identity;
    const int fd = openat(dir, kWorkFolderMark,
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && written;
}

enum class Mark { Valid, Unproven, Invalid };

// What the mark in the open folder dir, found at name, says of it. Valid: a file of the user's
// own (no link) naming this very folder and name. Unproven: a mark that names the folder by
// its inode number alone (one of the earlier version, or one made where the file system gives
// neither birth time nor handle), which a copy restored with that number carries as well.
// Invalid: no mark, or one naming another folder or another program's work folder.
Mark CheckMark(int dir, const std::string& name) {
    struct stat folder, mark;
    if (fstat(dir, &folder) != 0 ||
        fstatat(dir, kWorkFolderMark, &mark, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(mark.st_mode) ||
        mark.st_uid != geteuid())
        return Mark::Invalid;
    const int fd = openat(dir, kWorkFolderMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Mark::Invalid;
    char text[1024];
    struct stat opened;
    const ssize_t got =
        fstat(fd, &opened) == 0 && SameFile(opened, mark) ? read(fd, text, sizeof text) : -1;
    close(fd);
    std::string head, identity;
    if (got < 0 || got == static_cast<ssize_t>(sizeof text) || !MarkText(dir, name, head, identity))
        return Mark::Invalid;
    const std::string found(text, static_cast<size_t>(got));
    if (!identity.empty() && found == head + identity) return Mark::Valid;
    if (found == head || found == std::to_string(folder.st_ino) + "\n") return Mark::Unproven;
    return Mark::Invalid;
}

// The full path the system resolves for the entry name of the open folder parent, when it is
// one the system takes: no longer than PATH_MAX with its end, a name no longer than the folder
// allows. 7-Zip, like every other program, reaches its files by that path.
bool FullPathTaken(int parent, const std::string& name, std::string& full) {
    const long nameMax = fpathconf(parent, _PC_NAME_MAX);
    if (nameMax > 0 && name.size() > static_cast<size_t>(nameMax)) return false;
    char link[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(parent);
    const ssize_t n = readlink(self.c_str(), link, sizeof link);
    if (n <= 0 || n >= PATH_MAX) return false;  // longer than the system names
    full.assign(link, static_cast<size_t>(n));
    if (full.back() != '/') full += '/';
    full += name;
    return full.size() < PATH_MAX;
}

}  // namespace

const char* const kWorkFolderMark = ".work-folder-of-a-run";

std::function<void(const std::string& name)>& WorkFolderEntryHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool WorkFolderHold::Takes(const std::string& fileName) const {
    return Held() && fileName.size() <= NAME_MAX &&
           fullPath_.size() + 1 + fileName.size() < PATH_MAX;
}

std::string WorkFolderHold::FolderNow() const {
    return ExcludeTrailingPathDelimiter(locked_.PathNow(folder_ + "/"));
}

std::string WorkFolderHold::Inside() const {
    return Held() ? "/proc/self/fd/" + std::to_string(Fd()) + "/" : folder_ + "/";
}

WorkFolderTake TakeWorkFolder(const FileAt& workFolder, WorkFolderHold& hold,
                              std::vector<std::string>* leftovers) {
    hold.Reset();
    const std::string path = ExcludeTrailingPathDelimiter(workFolder.name);
    const std::string folder = ExcludeTrailingPathDelimiter(workFolder.shown);
    const std::string name = ExtractFileName(path);
    if (name.empty() || name == "." || name == "..") return WorkFolderTake::Failed;
    // The folder it goes in, opened once: the name is looked up in that folder alone.
    const std::string parentPath = ExtractFilePath(path);
    FolderHold parentHold(openat(workFolder.dir, parentPath.empty() ? "." : parentPath.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentHold.Held()) return WorkFolderTake::Failed;
    const int parent = parentHold.Fd();
    const char* const at = name.c_str();
    // A folder whose path the system cannot take is never made: 7-Zip could not work in it.
    std::string fullPath;
    if (!FullPathTaken(parent, name, fullPath)) return WorkFolderTake::Failed;
    // Another run may remove the folder between our open and our lock; a few rounds settle it.
    for (int round = 0; round < 20; ++round) {
        bool made = mkdirat(parent, at, S_IRWXU) == 0;
        if (!made && errno != EEXIST) return WorkFolderTake::Failed;
        if (made && WorkFolderEntryHook()) WorkFolderEntryHook()(name);
        const int pathFd = openat(parent, at, O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (pathFd < 0) {
            if (errno == ENOENT) continue;
            // A link or a file in its place is left as it is: it may be the user's own.
            return errno == ELOOP || errno == ENOTDIR ? WorkFolderTake::Foreign
                                                      : WorkFolderTake::Failed;
        }
        struct stat st;
        if (fstat(pathFd, &st) != 0 || !OwnPrivateFolder(st)) {
            close(pathFd);
            return WorkFolderTake::Foreign;
        }
        // A folder found there is looked at as it is; its mode changes only once it is taken.
        const int fd = made ? OpenOwnedFolder(pathFd)
                            : openat(pathFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int openErr = errno;
        close(pathFd);
        if (fd < 0) return openErr == EACCES ? WorkFolderTake::Foreign : WorkFolderTake::Failed;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            close(fd);
            return err == EWOULDBLOCK ? WorkFolderTake::Busy : WorkFolderTake::Failed;
        }
        struct stat locked, named;
        if (fstat(fd, &locked) != 0 || fstatat(parent, at, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !SameFile(locked, named)) {
            close(fd);  // the run before us removed it meanwhile
            continue;
        }
        // In a folder others may rename in, another user may have put one of the user's own
        // folders in place of the one just made: only an empty folder is taken as made.
        made = made && FolderIsEmpty(fd);
        if (made && !MarkFolder(fd, name)) {
            unlinkat(fd, kWorkFolderMark, 0);
            unlinkat(parent, at, AT_REMOVEDIR);  // still ours: the name led to it just now
            close(fd);
            return WorkFolderTake::Failed;
        }
        // One of the user's own folders that another user renamed to this name carries no
        // mark, or a mark of another folder or of the other program's work folder, or holds
        // more than a run leaves there: it is not emptied. Nor is one whose mark cannot tell
        // it from a copy restored with its inode number. The folder this run has just made
        // needs no proof.
        const Mark mark = made ? Mark::Valid : CheckMark(fd, name);
        std::vector<std::string> found;
        if (mark != Mark::Valid || !OnlyWhatARunLeaves(fd, found)) {
            close(fd);
            return mark == Mark::Unproven ? WorkFolderTake::Unproven : WorkFolderTake::Foreign;
        }
        fchmod(fd, S_IRWXU);  // an earlier run's folder, too, is the user's alone from now on
        // Emptied, not deleted and made again: deleting would drop the lock. The mark stays.
        EmptyFolderAt(fd, kWorkFolderMark, WorkFolderEntryHook());
        if (leftovers) *leftovers = std::move(found);
        hold = WorkFolderHold(FolderHold(fd), folder, std::move(parentHold), name,
                              std::move(fullPath));
        return WorkFolderTake::Ready;
    }
    return WorkFolderTake::Failed;
}

bool TakeWorkFolderLogged(const FileAt& workFolder, WorkFolderHold& hold, const LogFn& log,
                          std::string_view failedLine, std::vector<std::string>* leftovers) {
    const std::string& folder = workFolder.shown;
    switch (TakeWorkFolder(workFolder, hold, leftovers)) {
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
        case WorkFolderTake::Unproven:
            log("Ooops :( Cannot make sure '" + ExcludeTrailingPathDelimiter(folder) +
                "' is the work folder a run made :(");
            log(" - it is left as it is; move it away and try again");
            return false;
        case WorkFolderTake::Failed:
            break;
    }
    log(failedLine);
    return false;
}

void LogLeftoversRemoved(const LogFn& log, const std::string& folder,
                         std::vector<std::string> names) {
    if (names.empty()) return;
    std::sort(names.begin(), names.end());
    std::string line = " - what an earlier run left in '" + folder + "' is removed: ";
    for (size_t i = 0; i < names.size(); ++i)
        line += (i ? ", '" : "'") + names[i] + "'";
    log(line);
}

void RemoveWorkFolder(WorkFolderHold& hold) {
    if (!hold.Held()) return;
    EmptyFolderAt(hold.Fd(), nullptr, WorkFolderEntryHook());
    struct stat locked, named;
    if (fstat(hold.Fd(), &locked) == 0 &&
        fstatat(hold.ParentFd(), hold.Name().c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(locked, named))
        unlinkat(hold.ParentFd(), hold.Name().c_str(), AT_REMOVEDIR);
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
