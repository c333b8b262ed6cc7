// The three ways an archive comes in: a drop, the open dialog and Repeat.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TalvoraApp.h"

// A drop on the main window; files are the dropped paths, taken whole. Only a drop that
// starts a run is taken in; a refused one changes nothing.
void DropFiles(TalvoraApp& app, const std::vector<std::string>& files);
// Whether DropFiles would start a run with files now.
bool DropStartsRun(const TalvoraApp& app, const std::vector<std::string>& files);
// The open dialog's choice; nullopt when it was cancelled.
void OpenArchive(TalvoraApp& app, const std::optional<std::string>& chosen);
void RepeatLastArchive(TalvoraApp& app);

// Takes an archive in: archivePath, missionPath and the place the run and the saves use.
void TakeArchive(TalvoraApp& app, ArchivePlace place);
// The same for a path, its place taken now.
void TakeArchivePath(TalvoraApp& app, const std::string& path);
