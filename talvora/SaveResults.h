// Saving the log, the overview CSV and the description text beside the archive.
#pragma once

#include <string>

#include "TalvoraApp.h"

struct SaveNames {
    std::string log, csv, txt;
};
SaveNames SaveNamesFor(const std::string& archivePath);

// The description text: the three title lines, then the four memos under their headings.
TStringList DescriptionText(const ScanView& ui);

// Writes the three files, replacing the old ones only when all three are complete; a name that
// is the archive itself is left alone and logged. They give group and others no right the
// archive does not give them. Before any archive nothing is written.
void SaveResults(TalvoraApp& app);
