// Line and key helpers shared by the airbase file readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fields between the ";" of a line, taken as they stand; an empty line has none.
std::vector<std::string_view> SplitFields(std::string_view line);

// The name filled with blanks to 35 characters; longer names stay as they are. Names are
// UTF-8 and a sequence counts as one character, not as its bytes, so the bar after the key
// in the coordinates log table stands in one column whatever script a name is written in.
std::string PadAirbaseKey(std::string_view name);
