// A ship or FARP unit a group can take off from or land on, keyed by unit ID.
#pragma once

#include <map>
#include <string>

struct TMizLinkUnit {
    int UnitId = 0;
    std::string Name;
    double X = 0;
    double Y = 0;
};

using TLinkUnitMap = std::map<int, TMizLinkUnit>;
