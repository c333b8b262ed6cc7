// The end markers of the blocks around a search. Every search for a marker also stops at
// these, so a block whose own marker is missing never drags the walk into the next one.
#pragma once

#include <string_view>

#include "EmptyTable.h"
#include "ScanState.h"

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
