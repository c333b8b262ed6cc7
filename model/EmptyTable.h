// A table written empty on its key's line, as editors and other tools write it: `{},`,
// `{ },` or with tabs. Such a table has no end marker, so no reader may look for one.
#pragma once

#include <string_view>

// After keyEnd (the 0-based position just past `["key"] =`): blanks or tabs, "{", blanks or
// tabs, "}".
inline bool EmptyTableAfter(std::string_view line, size_t keyEnd) {
    constexpr std::string_view kBlanks = " \t";
    size_t open = line.find_first_not_of(kBlanks, keyEnd);
    if (open == std::string_view::npos || line[open] != '{') return false;
    size_t close = line.find_first_not_of(kBlanks, open + 1);
    return close != std::string_view::npos && line[close] == '}';
}
