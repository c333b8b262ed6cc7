// The six start/end columns of airplane and helicopter rows: how and where a group starts
// and ends, and the nearest airbase put in for ground and air starts.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "Coord.h"
#include "MizGroup.h"
#include "ScanState.h"

// One half of the columns: kind text, ID and name, held unquoted until written.
struct StartEndHalf {
    std::string kind = "..";
    std::string id = "-";
    std::string name = "--";

    // The three fields, each closed by ";" (quoted where a name needs it).
    std::string Text() const;
    void AppendTo(std::string& row) const;
};

struct StartEndColumns {
    StartEndHalf start;
    StartEndHalf end;

    std::string Text() const;
    void AppendTo(std::string& row) const;
};

StartEndColumns BuildStartEndString(ScanState& s, const TMizGroup& group);
StartEndHalf BuildAirborneString(ScanState& s, const TMizRoutePoint& point);
StartEndHalf BuildTakeOffString(ScanState& s, const TMizGroup& group, const TMizRoutePoint& point);
StartEndHalf BuildLandingString(ScanState& s, const TMizGroup& group, const TMizRoutePoint& point);

// "name (d.ddd km)" of the airbase nearest to the position, or "**" without coordinates.
std::string BuildNearestAirbaseString(const AirbaseData& ab, Coord position);

// The text with its first "TBD" (resp. "AIR"), case-sensitive, replaced by the airbase text.
std::string ReplaceTBD(std::string_view text, std::string_view airbase);
std::string ReplaceAIR(std::string_view text, std::string_view airbase);
