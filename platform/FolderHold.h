// A folder held open from its path, and the files reached through it by name.
#pragma once

#include <fcntl.h>

#include <functional>
#include <string>
#include <utility>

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
    // The held folder's path as it is named now, for messages: known (the folder's path as the
    // user knows it, with its trailing '/') while that still leads to this folder, else the
    // path the system gives it now, once seen to lead here. A folder removed meanwhile is
    // "(removed folder)/", one no path is seen to lead to "(unreachable folder)/": never a
    // path that leads elsewhere. known as it is when nothing is held.
    std::string PathNow(const std::string& known) const;

  private:
    int fd_ = -1;
    int error_ = 0;
};

// Opens the file for reading, never waiting on a named pipe (a held folder's link is refused);
// -1 with errno set when it cannot.
int OpenForReading(const FileAt& file);

// Opens for reading the folder that the path descriptor at stands for, first giving its owner
// every right on it when it lacks one (a folder left behind may have none). Both act on that
// very folder, never on a name.
int OpenOwnedFolder(int at);
// Called with a folder's name before it is entered to be emptied.
using EnteringFolder = std::function<void(const std::string& name)>;
// Removes the entry name of the open folder dir with everything in it, relative to dir, so a
// folder renamed or replaced meanwhile is never the one emptied. A link is removed as a name,
// never followed; a folder is opened without following a link and changed and emptied through
// that descriptor; what cannot be removed stays.
void RemoveEntryAt(int dir, const std::string& name, const EnteringFolder& entering = {});
// Removes everything inside the open folder dir as RemoveEntryAt does, but the entry keep.
void EmptyFolderAt(int dir, const char* keep = nullptr, const EnteringFolder& entering = {});
