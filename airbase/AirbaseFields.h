// Line and key helpers shared by the airbase file readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fields between the ";" of a line, taken as they stand; an empty line has none.
std::vector<std::string_view> SplitFields(std::string_view line);

// The name filled with blanks to 35 characters (UTF-8 sequences count as one); longer
// names stay as they are.
std::string PadAirbaseKey(std::string_view name);
