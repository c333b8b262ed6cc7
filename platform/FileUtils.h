// Files and folders as the programs use them: existence tests live in SysUtils.h; here are
// the steps that change the disk, the current folder and file dates.
#pragma once

#include <string>

#include "SysUtils.h"

// A file step that failed; the message names the file and the system's reason.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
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

// Copies a regular file with its contents and permission bits. Without overwrite an
// existing target is an error. Raises EInOutError naming the file that failed.
void CopyFile(const std::string& from, const std::string& to, bool overwrite);

// The process's current folder, without a trailing separator.
std::string GetCurrentDir();
// False, and the folder unchanged, when the folder does not exist or is no folder.
bool SetCurrentDir(const std::string& path);
// As SetCurrentDir, but raises EInOutError.
void ChDir(const std::string& path);

// The file's last-write time in local time; false when the file cannot be read.
bool FileDateTime(const std::string& path, TDateTime& value);
// The archive lock check: opens the file for reading, takes its last-write time in local
// time cut to two seconds (the packed DOS form, years 1980 to 2107). False when the file
// cannot be opened, another program holds a lock on it (flock or fcntl; Linux has no
// sharing modes) or the date does not fit.
bool FileAgeDos(const std::string& path, TDateTime& value);

// The run-time library's default date and time text: short date, a blank and the long
// time; the time is left out at exactly midnight.
std::string DateTimeToStr(TDateTime value);

// The system's text for an errno value.
std::string SysErrorMessage(int code);
