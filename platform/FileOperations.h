// Plain steps on files and folders: make, remove, rename, read, stamp, current folder, dates.
#pragma once

#include <sys/stat.h>

#include <string>

#include "DateTime.h"
#include "Exceptions.h"
#include "FolderHold.h"

// A file step that failed; the message names the file and the system's reason.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// The two stats are of one file: the same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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
// date fits; otherwise what stands in the way, so a missing file is not reported as a held one;
// a folder cannot be opened as a file, "Is a directory". A named pipe, a socket or a device is
// NotAFile, told by its type before any open (which could wait or act on a device) and again
// on the file opened. In a held folder, where the open follows no link, a link in the file's
// place is told apart from a name the system could not follow.
struct ArchiveFileCheck {
    enum Kind {
        Ready,
        CannotOpen,
        LinkInItsPlace,
        Held,
        NotAFile,
        DateOutOfRange
    } kind = CannotOpen;
    int error = 0;       // the system's reason when it cannot be opened
    mode_t type = 0;     // NotAFile: what is there (S_IFIFO, S_IFSOCK, S_IFCHR, S_IFBLK)
    TDateTime date = 0;  // the local last-write time to two seconds; set for DateOutOfRange too
};
ArchiveFileCheck CheckArchiveFile(const FileAt& file);

// The system's text for an errno value.
std::string SysErrorMessage(int code);
