/*
 * Splits a mission file's bytes into line spans over one buffer and writes them back with only
 * chosen lines replaced. RewrittenBytes and SaveRewrittenMission both walk the pieces ForEachPiece
 * yields, so the string and the saved file get identical bytes.
 */
#include "MissionText.h"

#include "FileUtils.h"
#include "LineSplit.h"
#include "SysUtils.h"

MissionText MissionTextFromBytes(std::string bytes) {
    MissionText text;
    text.bytes = std::move(bytes);
    if (text.bytes.starts_with("\xEF\xBB\xBF")) text.bodyStart = 3;
    text.lines.reserve(LineCountBound(text.bytes));
    // Empty input, or the mark alone, gives no lines at all.
    for (size_t start = text.bodyStart; start < text.bytes.size();) {
        text.lines.push_back(LineAt(text.bytes, start));
        start = text.lines.back().Next();
    }
    return text;
}

MissionText LoadMissionText(const std::string& path) {
    return MissionTextFromBytes(ReadFileBytes(path));
}

// Calls put for each piece of the rewritten file in order.
template <typename Put>
static void ForEachPiece(const MissionText& text, const std::vector<LineChange>& changes, Put put) {
    std::string_view all(text.bytes);
    size_t pos = 0;
    // changes must be in ascending index order, each index once, because pos only moves forward;
    // an index past the last line makes at() throw.
    for (const LineChange& c : changes) {
        const MissionText::Line& l = text.lines.at(static_cast<size_t>(c.index));
        put(all.substr(pos, l.offset - pos));
        put(std::string_view(c.text));
        pos = l.offset + l.length;
    }
    put(all.substr(pos));
}

std::string RewrittenBytes(const MissionText& text, const std::vector<LineChange>& changes) {
    std::string out;
    out.reserve(text.bytes.size() + 64);
    ForEachPiece(text, changes, [&](std::string_view piece) { out.append(piece); });
    return out;
}

void SaveRewrittenMission(const std::string& path, const MissionText& text,
                          const std::vector<LineChange>& changes) {
    // The work folder's own copy, packed at once: replaced whole, not flushed to disk.
    SafeFileWriter out(path, false);
    ForEachPiece(text, changes, [&](std::string_view piece) { out.Write(piece); });
    out.Commit();
}
