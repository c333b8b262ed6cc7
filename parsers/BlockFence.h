// The end markers of the blocks around a search. Every search for a marker also stops at
// these, so a block whose own marker is missing never drags the walk into the next one.
#pragma once

#include <string>
#include <string_view>

#include "EmptyTable.h"
#include "ScanState.h"
#include "SysUtils.h"

struct BlockFence {
    std::string_view marker;
    const BlockFence* outer = nullptr;
    // 0-based column where the marker must begin, -1 for anywhere. Numbered markers
    // ("}, -- end of [1]") close entries at every depth, so they count only at their column.
    int column = -1;
};

inline bool AtFence(const BlockFence* fence, std::string_view line) {
    for (; fence; fence = fence->outer) {
        if (fence->column < 0 ? LineContains(fence->marker, line)
                              : line.find(fence->marker) == static_cast<size_t>(fence->column))
            return true;
    }
    return false;
}

// Characters in front of the line's first one other than a blank or tab.
inline size_t Indentation(std::string_view line) {
    size_t p = line.find_first_not_of(" \t");
    return p == std::string_view::npos ? line.size() : p;
}

// A key, entry or end line at column (0-based) or left of it. Every line of a block is indented
// deeper than the line that opens it, so such a line stands past the block's end. Only lines
// that open or close a table count: a text running over several lines starts its lines anywhere.
// Reads no more than column + 1 characters: on the lines inside the block all are blanks.
inline bool OutsideBlock(std::string_view line, size_t column) {
    const size_t last = column < line.size() ? column + 1 : line.size();
    for (size_t p = 0; p < last; ++p) {
        if (line[p] != ' ' && line[p] != '\t') return line[p] == '[' || line[p] == '}';
    }
    return false;
}

// A block whose end line is missing. Lua refuses such a mission, so the scan stops here
// rather than go on with a part of the mission left out.
class EMissingEndLine : public Exception {
  public:
    using Exception::Exception;
};

// Raises EMissingEndLine with the cursor on beginIndex, the line where the block began,
// which the scan's error message names. block says what began there ("route", "group").
[[noreturn]] inline void MissingEndLine(ScanState& s, int beginIndex, std::string_view block,
                                        std::string_view endMarker) {
    s.SetCursor(beginIndex);
    throw EMissingEndLine("the " + std::string(block) +
                          " that begins on this line has no end line \"" + std::string(endMarker) +
                          "\"");
}
