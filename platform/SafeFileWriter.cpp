#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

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

}  // namespace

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
