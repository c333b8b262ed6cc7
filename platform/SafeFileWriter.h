// The safe writer: a file written whole beside its name and renamed into place, and copies so.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "FileOperations.h"
#include "FileRights.h"
#include "FolderHold.h"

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
