// The work folder beside an archive (tmp-overview-7z, tmp-nvg-7z) belongs to one run at a
// time: the run holds an exclusive lock on the folder itself from taking it until it has
// removed or left it, so two windows or two programs in one folder never use or pack what
// the other left or changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SevenZip.h"

// A run's hold on its work folder. Moving hands it on; destroying it lets go of the lock
// and leaves the folder as it is.
class WorkFolderHold {
  public:
    WorkFolderHold() = default;
    ~WorkFolderHold();
    WorkFolderHold(WorkFolderHold&& other) noexcept;
    WorkFolderHold& operator=(WorkFolderHold&& other) noexcept;
    WorkFolderHold(const WorkFolderHold&) = delete;
    WorkFolderHold& operator=(const WorkFolderHold&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Folder() const { return folder_; }  // without a trailing "/"

    // Takes over an open, locked folder; lets go of one held before.
    void Reset(int fd = -1, std::string folder = "");

  private:
    int fd_ = -1;
    std::string folder_;
};

enum class WorkFolderTake { Ready, Busy, Failed };

// Opens the folder or creates it (a link or file standing in its place is removed, never
// followed), locks it without waiting, checks that its name still leads to the locked
// folder and empties it. Busy: another run holds it, and nothing was touched. Failed: it
// could not be made, opened or locked.
WorkFolderTake TakeWorkFolder(const std::string& folder, WorkFolderHold& hold);
// TakeWorkFolder as the extractions use it: true when the folder is ready. A folder another
// run holds logs a line saying so; any other failure logs failedLine.
bool TakeWorkFolderLogged(const std::string& folder, WorkFolderHold& hold, const LogFn& log,
                          std::string_view failedLine);
// Deletes the held folder with everything in it, still holding it, then lets go. Nothing
// happens without a hold.
void RemoveWorkFolder(WorkFolderHold& hold);

// The named files of the folder (7-Zip wrote them, with the archive's own entry bits) made
// readable and writable for the owner. Links and other non-files are left alone.
void OwnExtractedFiles(const std::string& folder, const std::vector<std::string>& names);
