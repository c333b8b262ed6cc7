// The loaded airbase tables of the current theatre; they outlive every scan.
#pragma once

#include <map>
#include <string>

#include "Coord.h"
#include "TStringList.h"

struct AirbaseData {
    // Raw file lines; more than two lines mark a file as loaded.
    TStringList airfieldFileLines;
    TStringList coordinatesFileLines;
    // Airdrome ID to airfield name.
    std::map<int, std::string> AirfieldTable;
    // Airbase key (name padded to 35) to position; custom locations start with "* ".
    std::map<std::string, Coord> AirbaseCoordinates;
};
