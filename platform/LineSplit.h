// Where a line of a text ends: at LF, CR or CR LF, or at the end of the text. The line list
// and the mission rewrite of Quenwick (which writes unchanged lines back byte for byte, line
// ends included) split texts with this one function. Inline: it runs once a line over
// files of millions of lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

struct LineSpan {
    size_t offset;     // where the line begins in the text
    size_t length;     // without its line end
    size_t endLength;  // 0 (last line without an end), 1 (LF or CR) or 2 (CR LF)
    // Where the next line begins.
    size_t Next() const { return offset + length + endLength; }
};

// The line that begins at start, which is below text.size(). Text after the last line end
// is one more line; a text that ends with a line end has no empty line after it.
inline LineSpan LineAt(std::string_view text, size_t start) {
    const char* data = text.data();
    const size_t n = text.size();
    // Look for LF with memchr, but only as far as a window ahead: a text whose lines end in
    // CR alone would otherwise be searched to its end once a line.
    constexpr size_t kWindow = 4096;
    size_t end = start;
    for (;;) {
        const size_t stop = n - end > kWindow ? end + kWindow : n;
        const char* lf = static_cast<const char*>(std::memchr(data + end, '\n', stop - end));
        const size_t lfPos = lf ? static_cast<size_t>(lf - data) : stop;
        const char* cr = static_cast<const char*>(std::memchr(data + end, '\r', lfPos - end));
        if (cr) {
            end = static_cast<size_t>(cr - data);
            break;
        }
        end = lfPos;
        if (lf || end == n) break;
    }
    size_t endLength = 0;
    if (end < n) endLength = (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ? 2 : 1;
    return LineSpan{start, end - start, endLength};
}

// At least as many lines as the text has, so a list of spans can be reserved once: a list
// that grows by doubling holds old and new copies at once on a file of millions of lines.
inline size_t LineCountBound(std::string_view text) {
    size_t ends = 0;
    for (char c : text) ends += (c == '\n') | (c == '\r');
    return ends + 1;
}
