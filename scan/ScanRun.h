// What one scan holds from its header check to its end: the three coalition records, the
// required modules and the theatre and sortie texts.
#pragma once

#include <string>

#include "MizCoalition.h"
#include "TStringList.h"

struct ScanRun {
    TMizCoalition blueCoalition{"The Good Fellas"};
    TMizCoalition redCoalition{"The Bad Boys"};
    TMizCoalition neutralCoalition{"The Uncommitted"};
    TStringList requiredModules;
    std::string theatreName = "--";
    std::string sortieText = "--";
    // One bit per description key read before the coalition table, in the order the keys
    // are tested (text, blue, red, neutrals).
    unsigned descriptionsRead = 0;
};

// End markers of the mission's coalition table and the needle that opens it.
inline constexpr std::string_view kCoalitionOpen = "[\"coalition\"] =";
inline constexpr std::string_view kCoalitionEnd = "}, -- end of [\"coalition\"]";
