// One processing run: clear, lock check, extraction, header, load, scan, clean-up.
#pragma once

#include <string>

#include "FileUtils.h"
#include "SysUtils.h"
#include "TalvoraApp.h"

// Empties the log, the line lists, the description memos and the link units, and, unless
// keepTitles (the Clear button), the three title lines of the Mission Descriptions window.
void ClearResults(TalvoraApp& app, bool keepTitles = false);

// Opens the archive for reading, in its folder as the intake took it, and reads its
// last-write time, to two seconds: Ready, or why not (it cannot be opened, is held, is no
// regular file or its date is outside 1980 to 2107).
ArchiveFileCheck LockCheckArchive(const ArchivePlace& place);

// The archive extensions a run takes: ".miz", and ".trk" while app takes those too.
bool TakesArchiveExtension(const TalvoraApp& app, const std::string& ext);

// Extracts the archive into the work folder: "mission", "" or "invalid".
std::string ExtractArchive(TalvoraApp& app, const ArchivePlace& place);

// The run on the archive the intake took in; it works only in the folders place holds.
void ProcessArchive(TalvoraApp& app, const ArchivePlace& place);

extern const char* const kWorkFolderName;
