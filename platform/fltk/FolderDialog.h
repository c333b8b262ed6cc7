// The folder dialog of the desktop backend: a folder tree to walk, an optional title, status
// line and edit box, and OK and Cancel.
#pragma once

#include <string>

#include "FileDialogs.h"

// Runs the dialog modally; true with the chosen folder in path when confirmed.
bool RunFolderDialog(const TFolderBrowse& request, std::string& path);
