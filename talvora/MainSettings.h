// The main window's and the Mission Descriptions window's settings in talvora.ini.
#pragma once

#include <string>

#include "WindowPlacement.h"

struct MainSettings {
    WindowBounds bounds;
    bool reduceSpam = true;
    bool showAirbase = false;
    bool showAll = false;
    std::string lastUsed;
};

// The last-used folder before anything was saved: the user's home folder.
std::string DefaultLastUsedFolder();

// Sections MAIN and PATH; current gives the window's values for absent keys.
MainSettings ReadMainSettings(const std::string& iniPath, WindowBounds current);
// LastUsed is written only when not empty.
void WriteMainSettings(const std::string& iniPath, const MainSettings& settings);

struct DescrSettings {
    WindowBounds bounds;
    bool wordWrap = true;
};
DescrSettings ReadDescrSettings(const std::string& iniPath, WindowBounds current);
void WriteDescrSettings(const std::string& iniPath, const DescrSettings& settings);
