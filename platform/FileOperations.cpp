#include "FileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "FileNames.h"

namespace {

std::string NoTrailingSlash(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')  // a backslash is part of a name here
        p.pop_back();
    return p;
}

void DeleteEntries(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        std::string child = dir + "/" + e->d_name;
        struct stat st;
        if (lstat(child.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            chmod(child.c_str(), st.st_mode | S_IRWXU);
            DeleteEntries(child);
            rmdir(child.c_str());
        } else {
            unlink(child.c_str());
        }
    }
    closedir(d);
}

// To two seconds, as the file dates of the packed DOS form hold them.
TDateTime TwoSecondDate(const struct tm& lt) {
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          lt.tm_sec / 2 * 2);
}

TDateTime LocalDateTime(time_t t) {
    struct tm lt;
    localtime_r(&t, &lt);
    return TwoSecondDate(lt);
}

}  // namespace

std::string SysErrorMessage(int code) {
    return std::strerror(code);
}

bool DeleteDirectoryTree(const std::string& path) {
    std::string p = NoTrailingSlash(path);
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) return true;
    if (!S_ISDIR(st.st_mode)) return false;  // a link to a folder is not its tree
    chmod(p.c_str(), st.st_mode | S_IRWXU);
    DeleteEntries(p);
    rmdir(p.c_str());
    return lstat(p.c_str(), &st) != 0;
}

bool ForceDirectories(const std::string& path) {
    std::string p = NoTrailingSlash(path);
    if (p.empty()) return false;
    if (DirectoryExists(p)) return true;
    size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0) ForceDirectories(p.substr(0, slash));
    mkdir(p.c_str(), 0777);
    return DirectoryExists(p);
}

bool CreateDir(const std::string& path) {
    return mkdir(NoTrailingSlash(path).c_str(), 0777) == 0;
}
bool RemoveDir(const std::string& path) {
    return rmdir(NoTrailingSlash(path).c_str()) == 0;
}
bool DeleteFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}
bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string ReadFileBytes(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Exception("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string data;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) data.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            close(fd);
            throw Exception("Cannot read file \"" + path + "\". " + std::strerror(err));
        }
        if (got == 0) break;
        data.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return data;
}

FileStamp StampOf(const FileAt& file) {
    struct stat st;
    if (fstatat(file.dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::string GetCurrentDir() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

bool SetCurrentDir(const std::string& path) {
    std::string p = NoTrailingSlash(path);
    return !p.empty() && chdir(p.c_str()) == 0;
}

void ChDir(const std::string& path) {
    if (!SetCurrentDir(path))
        throw EInOutError("Cannot change to folder '" + path + "': " + SysErrorMessage(errno));
}

bool FileDateTime(const std::string& path, TDateTime& value) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    value = LocalDateTime(st.st_mtime);
    return true;
}

ArchiveFileCheck CheckArchiveFile(const FileAt& file) {
    ArchiveFileCheck check;
    // Anything but a file or a folder is refused unopened: a socket cannot be opened at all, and
    // opening a device may do more than read it.
    struct stat st;
    const int follow = file.InHeldFolder() ? AT_SYMLINK_NOFOLLOW : 0;  // as the open below
    if (fstatat(file.dir, file.name.c_str(), &st, follow) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        check.kind = ArchiveFileCheck::NotAFile;
        check.type = st.st_mode & S_IFMT;
        return check;
    }
    // One put in the file's place meanwhile is refused below, without waiting on a pipe.
    int fd = OpenForReading(file);
    if (fd < 0) {
        check.error = errno;
        // The name is one step in the folder: only a link in its place stops that open so.
        if (check.error == ELOOP && file.InHeldFolder())
            check.kind = ArchiveFileCheck::LinkInItsPlace;
        return check;
    }
    const bool stated = fstat(fd, &st) == 0;
    check.kind =
        stated && S_ISREG(st.st_mode) ? ArchiveFileCheck::Ready : ArchiveFileCheck::NotAFile;
    if (stated && check.kind == ArchiveFileCheck::NotAFile) check.type = st.st_mode & S_IFMT;
    // A folder opens for reading, but reading it fails for the system's reason.
    if (stated && S_ISDIR(st.st_mode)) {
        check.kind = ArchiveFileCheck::CannotOpen;
        check.error = EISDIR;
    }
    // Held by someone else: a whole-file lock of either kind.
    if (check.kind == ArchiveFileCheck::Ready && flock(fd, LOCK_EX | LOCK_NB) != 0)
        check.kind = ArchiveFileCheck::Held;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (check.kind == ArchiveFileCheck::Ready && fcntl(fd, F_GETLK, &probe) == 0 &&
        probe.l_type != F_UNLCK)
        check.kind = ArchiveFileCheck::Held;
    close(fd);
    if (check.kind != ArchiveFileCheck::Ready) return check;
    time_t t = st.st_mtime;
    struct tm lt;
    if (!localtime_r(&t, &lt)) {
        check.kind = ArchiveFileCheck::DateOutOfRange;
        check.error = errno;
        return check;
    }
    check.date = TwoSecondDate(lt);
    const int year = lt.tm_year + 1900;
    if (year < 1980 || year > 2107) check.kind = ArchiveFileCheck::DateOutOfRange;
    return check;
}
