#include "FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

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

namespace {

// The folder part of a path as the system splits it ("/" only: a backslash is part of a
// name here) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t ProcessUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

mode_t DefaultFileMode() {
    return 0666 & ~ProcessUmask();
}

std::string TempSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string s = ".tmp-";
    for (int i = 0; i < 6; ++i)
        s += kChars[random() % (sizeof kChars - 1)];
    return s;
}

// The process's own right to write the file, by its effective ids; a link is not followed.
bool MayWrite(int dir, const std::string& name) {
    if (faccessat(dir, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (errno != EINVAL) return errno != EACCES && errno != EPERM && errno != EROFS;
    // A system without the flag: the caller has just seen a regular file there.
    return faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0 ||
           (errno != EACCES && errno != EPERM && errno != EROFS);
}

constexpr char kAccessAcl[] = "system.posix_acl_access";

// An access ACL as the system keeps it: a 4-byte version, then 8-byte entries of a tag, the
// rights and an id, little-endian.
constexpr uint16_t kAclNamedUser = 2;
constexpr uint16_t kAclOwningGroup = 4;
constexpr uint16_t kAclNamedGroup = 8;

uint16_t Word(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The rights (rwx) the ACL gives the owning group; all when it has no such entry.
mode_t AclOwningGroupRights(const std::string& acl) {
    for (size_t at = 4; at + 8 <= acl.size(); at += 8)
        if (Word(acl, at) == kAclOwningGroup) return Word(acl, at + 2) & 07;
    return 07;
}

void LimitAclOwningGroup(std::string& acl, mode_t allowed) {
    for (size_t at = 4; at + 8 <= acl.size(); at += 8)
        if (Word(acl, at) == kAclOwningGroup)
            acl[at + 2] = static_cast<char>(static_cast<uint8_t>(acl[at + 2]) & allowed);
}

// The file's group bits cut to the rights given (rwx).
mode_t LimitGroupBits(mode_t mode, mode_t allowed) {
    return mode & (~static_cast<mode_t>(070) | (allowed & 07) << 3);
}

// One attribute list or value, asked for its size first; false when there is none.
template <typename Read>
bool ReadSized(std::string& out, Read read) {
    for (;;) {
        ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        size = read(out.data(), out.size());
        if (size >= 0) {
            out.resize(static_cast<size_t>(size));
            return true;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: ask again
    }
}

// Opens the file for reading, never waiting on a named pipe (a held folder's link is refused);
// -1 with errno set when it cannot.
int OpenForReading(const FileAt& file) {
    // Without O_NONBLOCK a named pipe in the file's place would hold the open for ever.
    return openat(file.dir, file.name.c_str(),
                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | (file.InHeldFolder() ? O_NOFOLLOW : 0));
}

}  // namespace

RightsBeyondOwner RightsOf(int fd, const struct stat& st) {
    // With an ACL the group bits are its mask, which bounds every entry but owner and others.
    const mode_t mask = st.st_mode >> 3 & 07;
    RightsBeyondOwner rights;
    rights.owningGroup = mask;
    rights.others = st.st_mode & 07;
    for (const auto& [name, acl] : ReadExtendedAttributes(fd)) {
        if (name != kAccessAcl) continue;
        for (size_t at = 4; at + 8 <= acl.size(); at += 8) {
            const mode_t given = Word(acl, at + 2) & mask;
            switch (Word(acl, at)) {
                case kAclOwningGroup:
                    rights.owningGroup = given;
                    break;
                case kAclNamedUser:
                    rights.namedUsers &= given;
                    break;
                case kAclNamedGroup:
                    rights.namedGroups &= given;
                    break;
                default:
                    break;
            }
        }
    }
    return rights;
}

ExtendedAttributes ReadExtendedAttributes(int fd) {
    ExtendedAttributes result;
    // A path descriptor (O_PATH) takes no attribute calls; its /proc name leads to that very
    // file all the same.
    const int flags = fcntl(fd, F_GETFL);
    const bool byName = flags >= 0 && (flags & O_PATH) != 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string names;
    if (!ReadSized(names, [&](char* buf, size_t size) {
            return byName ? listxattr(self.c_str(), buf, size) : flistxattr(fd, buf, size);
        }))
        return result;
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        if (!name.empty() && ReadSized(value, [&](char* buf, size_t size) {
                return byName ? getxattr(self.c_str(), name.c_str(), buf, size)
                              : fgetxattr(fd, name.c_str(), buf, size);
            }))
            result.emplace_back(name, std::move(value));
    }
    return result;
}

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

SafeFileWriter::SafeFileWriter(const FileAt& file, bool toDisk)
    : path_(file.shown), toDisk_(toDisk) {
    std::string folder;
    SplitPath(file.name, folder, name_);
    const std::string& name = name_;
    if (name.empty() || name == "." || name == "..") Fail("Cannot create file", EISDIR);
    // In a held folder "." is that folder itself, whatever its name leads to now.
    dir_ = openat(file.dir, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) Fail("Cannot create file", errno);

    struct stat st;
    mode_ = DefaultFileMode();
    if (fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) Fail("Cannot create file", EISDIR);
        if (S_ISREG(st.st_mode)) {
            // The folder's write access must not override the file's own: a file the process
            // may not write, or one the user protected, is not replaced. Root may write any
            // file, so the missing write bits are asked for on their own.
            if ((st.st_mode & 0222) == 0 || !MayWrite(dir_, name))
                Fail("Cannot create file", EACCES);
            mode_ = st.st_mode & 0777;
        } else if (!S_ISLNK(st.st_mode)) {
            Discard();
            throw EInOutError("Cannot create file \"" + path_ + "\". It is not a regular file");
        }
    } else if (errno != ENOENT) {
        Fail("Cannot create file", errno);
    }

    // Kept short enough for the system's name limit whatever the target's name. Only the
    // owner may open it until Close gives it its bits: no one else reads a half-written file.
    const std::string base = "." + name.substr(0, 200);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        tempName_ = base + TempSuffix();
        fd_ = openat(dir_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            int err = errno;
            tempName_.clear();
            Fail("Cannot create file", err);
        }
    }
}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!committed_ && !tempName_.empty() && dir_ >= 0) unlinkat(dir_, tempName_.c_str(), 0);
    tempName_.clear();
    if (dir_ >= 0) close(dir_);
    dir_ = -1;
}

void SafeFileWriter::Fail(const std::string& what, int err) {
    Discard();
    throw EInOutError(what + " \"" + path_ + "\". " + SysErrorMessage(err));
}

void SafeFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) Fail("Cannot write file", EBADF);
    while (!bytes.empty()) {
        ssize_t put = write(fd_, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file", errno);
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
}

void SafeFileWriter::SetMode(mode_t mode) {
    mode_ = mode & 07777;
}

void SafeFileWriter::SetModeAndTimes(mode_t mode, const timespec& accessed,
                                     const timespec& modified) {
    SetMode(mode);
    times_[0] = accessed;
    times_[1] = modified;
    keepTimes_ = true;
}

void SafeFileWriter::LimitRights(mode_t allowed) {
    limits_.push_back({allowed, std::nullopt, allowed});
}

void SafeFileWriter::LimitRights(const RightsLimit& limit) {
    limits_.push_back(limit);
}

void SafeFileWriter::SetOwner(uid_t owner, gid_t group) {
    owner_ = owner;
    group_ = group;
    keepOwner_ = true;
}

void SafeFileWriter::SetAttributes(ExtendedAttributes attributes) {
    attributes_ = std::move(attributes);
    keepAttributes_ = true;
}

bool SafeFileWriter::ApplyAttributes(bool groupKept) {
    bool aclSet = false;
    for (const auto& [name, value] : attributes_) {
        if (name != kAccessAcl) {
            // Failures pass: trusted.* needs privileges, security.* a policy's consent, and the
            // file system may hold none.
            fsetxattr(fd_, name.c_str(), value.data(), value.size(), 0);
            continue;
        }
        std::string acl = value;
        if (!groupKept) LimitAclOwningGroup(acl, mode_ & 07);
        aclSet = fsetxattr(fd_, kAccessAcl, acl.data(), acl.size(), 0) == 0;
        // Without its ACL the group bits, the ACL's mask, would all be the owning group's.
        if (!aclSet) mode_ = LimitGroupBits(mode_, AclOwningGroupRights(acl));
    }
    if (!aclSet) fremovexattr(fd_, kAccessAcl);  // one the folder's default gave the new file
    return aclSet;
}

void SafeFileWriter::Close() {
    if (fd_ < 0) {
        if (tempName_.empty()) Fail("Cannot write file", EBADF);
        return;
    }
    // Before the bits: a change of owner clears the set-id bits.
    bool groupKept = true;
    if (keepOwner_) {
        if (fchown(fd_, owner_, group_) != 0 &&
            (errno != EPERM ||
             (fchown(fd_, static_cast<uid_t>(-1), group_) != 0 && errno != EPERM)))
            Fail("Cannot write file", errno);
        struct stat st;
        groupKept = fstat(fd_, &st) == 0 && st.st_gid == group_;
    }
    const bool aclSet = keepAttributes_ && ApplyAttributes(groupKept);
    // Another group than the one asked for gets no more than others have; an ACL set above
    // was cut so already.
    if (!groupKept && !aclSet) mode_ = LimitGroupBits(mode_, mode_ & 07);
    if (!limits_.empty()) {
        // An ACL the folder's default gave the new file would open it to the users it names
        // as soon as the group bits, its mask, are set.
        if (!aclSet && fremovexattr(fd_, kAccessAcl) != 0 && errno != ENODATA &&
            errno != EOPNOTSUPP)
            Fail("Cannot write file", errno);
        struct stat st;
        if (fstat(fd_, &st) != 0) Fail("Cannot write file", errno);
        for (const RightsLimit& limit : limits_) {
            const bool inGroup = !limit.group || *limit.group == st.st_gid;
            mode_ &= ~(077 & ~(inGroup ? limit.allowed : limit.inAnotherGroup));
        }
    }
    if (fchmod(fd_, mode_) != 0 || (keepTimes_ && futimens(fd_, times_) != 0) ||
        (toDisk_ && fsync(fd_) != 0))
        Fail("Cannot write file", errno);
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail("Cannot write file", errno);
}

void SafeFileWriter::Commit() {
    MoveIntoPlace(true);
}

void SafeFileWriter::CommitNew() {
    MoveIntoPlace(false);
}

void SafeFileWriter::MoveIntoPlace(bool replace) {
    Close();
    const std::string& name = name_;
    int moved = replace ? renameat(dir_, tempName_.c_str(), dir_, name.c_str())
                        : renameat2(dir_, tempName_.c_str(), dir_, name.c_str(), RENAME_NOREPLACE);
    // A file system without the no-replace rename still makes a new hard link only where
    // nothing stands.
    if (moved != 0 && !replace && errno == EINVAL &&
        linkat(dir_, tempName_.c_str(), dir_, name.c_str(), 0) == 0) {
        unlinkat(dir_, tempName_.c_str(), 0);
        moved = 0;
    }
    if (moved != 0) Fail(replace ? "Cannot replace file" : "Cannot create file", errno);
    committed_ = true;
    if (toDisk_) fsync(dir_);  // the rename itself reaches the disk with the folder
    Discard();
}

void WriteFileSafely(const FileAt& file, std::string_view bytes) {
    SafeFileWriter out(file);
    out.Write(bytes);
    out.Commit();
}

struct stat CopyContents(const FileAt& source, SafeFileWriter& out) {
    const std::string& from = source.shown;
    int in = OpenForReading(source);
    if (in < 0) throw EInOutError("Cannot open '" + from + "': " + SysErrorMessage(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{in};
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
        throw EInOutError("Cannot copy '" + from + "': not a file");
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read '" + from + "': " + SysErrorMessage(errno));
        if (n == 0) break;
        out.Write(std::string_view(buf, static_cast<size_t>(n)));
    }
    return st;
}

void CopyFile(const FileAt& from, const FileAt& to, bool overwrite, bool keepDates, bool toDisk) {
    SafeFileWriter out(to, toDisk);
    const struct stat st = CopyContents(from, out);
    if (keepDates)
        out.SetModeAndTimes(st.st_mode, st.st_atim, st.st_mtim);
    else
        out.SetMode(st.st_mode & ~ProcessUmask());  // as a new file of the process gets them
    overwrite ? out.Commit() : out.CommitNew();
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
    // A named pipe is refused below instead of holding the open for ever.
    int fd = OpenForReading(file);
    if (fd < 0) {
        check.error = errno;
        return check;
    }
    struct stat st;
    check.kind = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ArchiveFileCheck::Ready
                                                            : ArchiveFileCheck::NotAFile;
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

std::string DateTimeToStr(TDateTime value) {
    double frac = value - std::floor(value);
    if (std::fabs(frac) < 1e-9) return FormatDateTime("ddddd", value);
    return FormatDateTime("ddddd tt", value);
}
