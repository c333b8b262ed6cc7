// The three ways an archive comes in: a drop, the open dialog and Repeat.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TalvoraApp.h"

// A drop on the main window; files are the dropped paths, taken whole.
void DropFiles(TalvoraApp& app, const std::vector<std::string>& files);
// The open dialog's choice; nullopt when it was cancelled.
void OpenArchive(TalvoraApp& app, const std::optional<std::string>& chosen);
void RepeatLastArchive(TalvoraApp& app);

// Sets archivePath and missionPath from a path taken in.
void TakeArchivePath(TalvoraApp& app, const std::string& path);
