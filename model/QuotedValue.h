// The quoted value that follows a key on the line under the cursor.
#pragma once

#include <string>
#include <string_view>

#include "ScanState.h"

// For `key"value",` the value: the text after the key and its opening quote without the
// line's last two characters. Empty when the key is not on the line or nothing is left.
std::string QuotedValueAfterKey(const ScanState& s, std::string_view key);
