// Where Talvora keeps its settings: talvora.ini beside the executable. Tests put it
// elsewhere.
#pragma once

#include <string>

std::string TalvoraIniPath();
void SetTalvoraIniPath(const std::string& path);  // "" goes back to the default
