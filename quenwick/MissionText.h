// The extracted mission held as the bytes of its file with the span of every line, so a
// rewrite changes only the lines a rule touched and leaves every other byte as it was read
// (line ends included, UTF-8 names intact). A UTF-8 byte-order mark is kept in front of
// the first line, never part of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "LineSplit.h"

struct MissionText {
    using Line = LineSpan;  // offset into bytes
    std::string bytes;
    size_t bodyStart = 0;  // 3 behind a UTF-8 byte-order mark
    std::vector<Line> lines;

    int Count() const { return static_cast<int>(lines.size()); }
    std::string_view Strings(int index) const {
        const Line& l = lines[static_cast<size_t>(index)];
        return std::string_view(bytes).substr(l.offset, l.length);
    }
};

// A line whose text a rule changed; index is 0-based.
struct LineChange {
    int index;
    std::string text;
};

// Lines end at LF, CR or CR LF; text after the last line end is one more line.
MissionText MissionTextFromBytes(std::string bytes);
// Raises Exception when the file cannot be read.
MissionText LoadMissionText(const std::string& path);

// The file as read, with each changed line's text replaced; changes sorted by index.
std::string RewrittenBytes(const MissionText& text, const std::vector<LineChange>& changes);
// Writes RewrittenBytes to path (unchanged stretches straight from the buffer); raises
// Exception when the file cannot be written.
void SaveRewrittenMission(const std::string& path, const MissionText& text,
                          const std::vector<LineChange>& changes);
