// The work folder beside an archive (tmp-overview-7z, tmp-nvg-7z) belongs to one run at a
// time: the run holds an exclusive lock on the folder itself from taking it until it has
// removed or left it, so two windows or two programs in one folder never use or pack what
// the other left or changed. Only a folder of the user's own that no one else may write, and
// that holds nothing but what a run leaves, is taken; the run works in the folder it opened,
// never through its name again: in a folder other users may write, none of them can hand it
// a folder, swap it or change it, nor pass one of the user's other folders off as it: a folder
// that is already there is taken only when a run of the same program made it, which a mark
// inside it tells.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FileUtils.h"
#include "SevenZip.h"

// A run's hold on its work folder. Moving hands it on; destroying it lets go of the lock
// and leaves the folder as it is.
class WorkFolderHold {
  public:
    WorkFolderHold() = default;
    // Takes over the open, locked folder, shown as folder (without a trailing "/") and named
    // name in the open folder parent; fullPath is its path as the system resolves it.
    WorkFolderHold(FolderHold locked, std::string folder, FolderHold parent, std::string name,
                   std::string fullPath)
        : locked_(std::move(locked)),
          parent_(std::move(parent)),
          folder_(std::move(folder)),
          name_(std::move(name)),
          fullPath_(std::move(fullPath)) {}

    bool Held() const { return locked_.Held(); }
    int Fd() const { return locked_.Fd(); }
    // The held folder as it is named now (see FolderHold::PathNow), without a trailing "/".
    std::string FolderNow() const;
    // The held folder itself, as a prefix for the names in it ("/proc/self/fd/N/"): it leads
    // to that folder whatever its name leads to meanwhile.
    std::string Inside() const;
    // A file in the held folder, shown by the folder's name now.
    FileAt File(const std::string& name) const { return {Fd(), name, FolderNow() + "/" + name}; }
    // A file of that name in the folder has a full path the system takes: 7-Zip and every
    // other program reach it by that path.
    bool Takes(const std::string& fileName) const;
    int ParentFd() const { return parent_.Fd(); }
    const std::string& Name() const { return name_; }
    // Lets go of the lock and leaves the folder as it is.
    void Reset() { *this = WorkFolderHold(); }

  private:
    FolderHold locked_;  // closing it lets go of the lock
    FolderHold parent_;
    std::string folder_;
    std::string name_;
    std::string fullPath_;
};

// The file a run puts in the folder it makes, which marks it as a run's work folder. Made only
// in a folder the run has just made for the user alone, it cannot be put in a folder by anyone
// else; it names the program's work folder and that very folder, by its inode number and what
// tells it from a later folder with the same number (birth time, file handle), so neither a
// copy of a work folder, even one restored where its number is free again, nor the other
// program's work folder renamed to this one's name carries a valid mark.
extern const char* const kWorkFolderMark;

enum class WorkFolderTake { Ready, Busy, Foreign, Unproven, Failed };

// Creates the folder (mode 0700) and marks it, or opens the one an earlier run of the same user
// made under that name (the same program's work folder) and left, locks it without waiting, checks
// that its name still leads to the locked folder, makes it the user's alone and empties it; the
// names it held (not the mark) go to leftovers when given. Busy: another run holds it. Foreign: the
// name stands for a file, a link, another user's folder, one others may write or the user may not
// read, a folder without a run's mark (or with a mark naming another folder or the other
// program's work folder), or one that holds more than a run leaves there (one archive
// copy, "mission", "dictionary" and the temporary files of 7-Zip and of the writes, no folder).
// Neither touches anything. Unproven: a run's mark that names the folder by its inode number alone
// (one an earlier version made, or one made where the file system gives neither birth time nor file
// handle), which cannot tell it from a copy restored with that number; it is not touched
// either. Failed: its full path is longer than the system takes, or it could not be made,
// opened or locked.
WorkFolderTake TakeWorkFolder(const FileAt& folder, WorkFolderHold& hold,
                              std::vector<std::string>* leftovers = nullptr);
// TakeWorkFolder as the extractions use it: true when the folder is ready. A folder another
// run holds, a name that is not the user's own work folder, and a work folder that cannot be
// told from a copy, log a line saying so; any other failure logs failedLine.
bool TakeWorkFolderLogged(const FileAt& folder, WorkFolderHold& hold, const LogFn& log,
                          std::string_view failedLine,
                          std::vector<std::string>* leftovers = nullptr);
// Logs, in one line, the names an earlier run left in folder that taking it removed; nothing
// when there were none.
void LogLeftoversRemoved(const LogFn& log, const std::string& folder,
                         std::vector<std::string> names);
// Deletes the held folder with everything in it, still holding it, then lets go. Nothing
// happens without a hold.
void RemoveWorkFolder(WorkFolderHold& hold);

// The named files of the open folder folderFd (7-Zip wrote them, with the archive's own entry
// bits) made readable and writable for the owner. Links and other non-files are left alone.
void OwnExtractedFiles(int folderFd, const std::vector<std::string>& names);

// Runs with a folder's name when a run has just made it as its work folder and before it opens
// it, and when emptying has found an entry a folder and before it changes it: where a test
// plays another user who swaps that name meanwhile.
std::function<void(const std::string& name)>& WorkFolderEntryHook();
