// Files and folders as the programs use them: existence tests live in FileNames.h; here are
// the steps that change the disk, the current folder and file dates.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SysUtils.h"

// A file step that failed; the message names the file and the system's reason.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// The two stats are of one file: the same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file by the folder it is in and its name there, with the path the user knows it by, for
// messages. In a held folder (an open descriptor) the name is never followed when it is a link,
// and the folder stays the one that was opened whatever its name leads to meanwhile. A plain
// path converts to one in the current folder (AT_FDCWD) and is followed as the system's calls
// follow it.
struct FileAt {
    int dir = AT_FDCWD;
    std::string name;
    std::string shown;

    FileAt(const std::string& path) : name(path), shown(path) {}
    FileAt(const char* path) : FileAt(std::string(path)) {}
    FileAt(int folder, std::string fileName, std::string shownPath)
        : dir(folder), name(std::move(fileName)), shown(std::move(shownPath)) {}
    bool InHeldFolder() const { return dir != AT_FDCWD; }
};

// A folder opened once from its path and held until reset or destroyed: the files in it are
// then reached through it, whatever its name leads to meanwhile. Moving hands it on.
class FolderHold {
  public:
    FolderHold() = default;
    explicit FolderHold(int fd) : fd_(fd) {}  // takes over an open folder
    // Nothing held, with error as Error(): a folder reached some other way that failed.
    static FolderHold Unheld(int error) {
        FolderHold hold;
        hold.error_ = error;
        return hold;
    }
    ~FolderHold();
    FolderHold(FolderHold&& other) noexcept;
    FolderHold& operator=(FolderHold&& other) noexcept;
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Opens the folder the path leads to now ("" is the current folder). False, with Error()
    // the system's reason and nothing held, when it cannot.
    bool Open(const std::string& folder);
    void Reset();
    bool Held() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int Error() const { return error_; }
    // A file in the held folder, shown as shownPath.
    FileAt File(std::string name, std::string shownPath) const {
        return {fd_, std::move(name), std::move(shownPath)};
    }

  private:
    int fd_ = -1;
    int error_ = 0;
};

// Deletes a folder and everything in it, clearing read-only bits first. Symbolic links are
// removed as links, never followed. Whatever cannot be removed stays; returns true when
// the folder is gone afterwards.
bool DeleteDirectoryTree(const std::string& path);
// Creates a folder with its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
bool CreateDir(const std::string& path);
bool RemoveDir(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

// The whole file as bytes. Raises Exception (not EInOutError) when it cannot be opened or
// read; the message names the file and the system's reason.
std::string ReadFileBytes(const std::string& path);

// The extended attributes of the open file fd (a path descriptor too) as (name, value), its
// access ACL ("system.posix_acl_access") among them. Empty where the file system holds none.
using ExtendedAttributes = std::vector<std::pair<std::string, std::string>>;
ExtendedAttributes ReadExtendedAttributes(int fd);

// What a file lets users other than its owner do (rwx each), from its permission bits and its
// access ACL: the owning group by its own entry under the mask, others by the others bits, and
// the least the ACL gives any user, or any group, it names (all where it names none).
struct RightsBeyondOwner {
    mode_t owningGroup = 0;
    mode_t others = 0;
    mode_t namedUsers = 07;
    mode_t namedGroups = 07;
};
// Of the open file fd (a path descriptor too) whose status is st.
RightsBeyondOwner RightsOf(int fd, const struct stat& st);

// The rights (group and others bits of a mode) a new file may give beyond its owner: allowed
// while its group is group (whatever its group, with none), inAnotherGroup where it has another.
struct RightsLimit {
    mode_t allowed = 077;
    std::optional<gid_t> group;
    mode_t inAnotherGroup = 077;
};

// Writes one file so that it is always either the old file or the new one, whole: the bytes
// go to a new file beside the target (created exclusively, never through a link), reach the
// disk and are then renamed over the target. A link standing in the target's place is
// replaced by a regular file; what it points to is never touched. A target the process may not
// write itself (whatever the folder allows), one without any write bit (also for root), a
// folder or any other non-file is refused before anything is written.
// Every failure raises EInOutError naming the target and the system's reason; the temporary
// file is then removed and the target stays byte for byte as it was.
class SafeFileWriter {
  public:
    // Without toDisk the new file is not flushed before the rename: for a scratch file of the
    // program's own work folder, which a crash would make worthless anyway.
    explicit SafeFileWriter(const FileAt& file, bool toDisk = true);
    ~SafeFileWriter();  // a file never committed is removed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void Write(std::string_view bytes);
    // The new file takes these permission bits instead of the old file's bits (or the default
    // ones for a new file).
    void SetMode(mode_t mode);
    // As SetMode, and the new file keeps these dates instead of the time of writing.
    void SetModeAndTimes(mode_t mode, const timespec& accessed, const timespec& modified);
    // The new file gives its group and others no right (read, write, run) outside allowed,
    // whatever bits it takes otherwise; its owner's rights stay. While it is written it gives
    // them none at all.
    void LimitRights(mode_t allowed);
    // As above, with the rights the limit allows for the group the new file gets in its
    // folder (a folder's set-group-ID bit gives its own). The new file keeps no access ACL a
    // default ACL of the folder gives it, so that names no one else.
    void LimitRights(const RightsLimit& limit);
    // The new file takes this owner and group where the process may give them, else only the
    // group where it may, else the process's own. A group it takes instead gets no more rights
    // than others have.
    void SetOwner(uid_t owner, gid_t group);
    // The new file takes these extended attributes where the file system and the process's
    // rights allow, and no access ACL but the one among them (one inherited from the folder is
    // dropped). Where that ACL cannot be set, the owning group keeps only the rights it gave.
    void SetAttributes(ExtendedAttributes attributes);
    // Flushes the new file to disk and closes it; it is not in the target's place yet.
    void Close();
    // Closes when still open and renames the new file over the target.
    void Commit();
    // As Commit, but only while nothing stands in the target's place; raises EInOutError
    // (and leaves whatever stands there) otherwise.
    void CommitNew();

    const std::string& Path() const { return path_; }

  private:
    std::string path_;      // as shown in messages
    std::string name_;      // in dir_
    std::string tempName_;  // in the target's folder
    int dir_ = -1;
    int fd_ = -1;
    mode_t mode_ = 0;
    std::vector<RightsLimit> limits_;
    bool toDisk_ = true;
    bool keepTimes_ = false;
    timespec times_[2] = {};
    bool keepOwner_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    bool keepAttributes_ = false;
    ExtendedAttributes attributes_;
    bool committed_ = false;

    [[noreturn]] void Fail(const std::string& what, int err);
    void Discard();
    bool ApplyAttributes(bool groupKept);  // true when the access ACL was set
    void MoveIntoPlace(bool replace);
};

// The whole file in one step, as SafeFileWriter writes it.
void WriteFileSafely(const FileAt& file, std::string_view bytes);

// Writes the whole of the regular file from into out (not yet committed) and returns from's
// status. Raises EInOutError naming from when it is no file or cannot be read.
struct stat CopyContents(const FileAt& from, SafeFileWriter& out);

// Copies a regular file with its contents and permission bits, written as SafeFileWriter
// writes. Without overwrite an existing target is an error. With keepDates the copy keeps the
// source's dates and its bits as they stand, as the system's file copy does; otherwise it gets
// the bits the process's mask allows. Without toDisk the copy is not flushed to disk: for a
// scratch copy that is thrown away. Raises EInOutError naming the file that failed.
void CopyFile(const FileAt& from, const FileAt& to, bool overwrite, bool keepDates = false,
              bool toDisk = true);

// What tells one state of a file from another: the file itself (device and inode), its size,
// its last write and its last change of any kind. Another program's save changes at least one
// of them, also when it puts the old write time back, which it cannot do for the change time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};
// The stamp of the name itself (a link is not followed); all zero when there is none.
FileStamp StampOf(const FileAt& file);

// The process's current folder, without a trailing separator.
std::string GetCurrentDir();
// False, and the folder unchanged, when the folder does not exist or is no folder.
bool SetCurrentDir(const std::string& path);
// As SetCurrentDir, but raises EInOutError.
void ChDir(const std::string& path);

// The file's last-write time in local time, to two seconds; false when the file cannot be
// read.
bool FileDateTime(const std::string& path, TDateTime& value);
// The archive lock check: opens the file for reading and takes its last-write time in local
// time cut to two seconds (the packed DOS form, years 1980 to 2107). Ready only when it is a
// file no other program holds a lock on (flock or fcntl; Linux has no sharing modes) and the
// date fits; otherwise what stands in the way, so a missing file is not reported as a held one.
struct ArchiveFileCheck {
    enum Kind { Ready, CannotOpen, Held, NotAFile, DateOutOfRange } kind = CannotOpen;
    int error = 0;       // the system's reason when it cannot be opened
    TDateTime date = 0;  // the local last-write time to two seconds; set for DateOutOfRange too
};
ArchiveFileCheck CheckArchiveFile(const FileAt& file);

// The run-time library's default date and time text: short date, a blank and the long
// time; the time is left out at exactly midnight.
std::string DateTimeToStr(TDateTime value);

// The system's text for an errno value.
std::string SysErrorMessage(int code);
