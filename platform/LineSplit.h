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
    // Line ends are rare bytes: look for LF first, then for a CR before it, so no byte is
    // tested twice.
    const char* lf = static_cast<const char*>(std::memchr(data + start, '\n', n - start));
    size_t lfPos = lf ? static_cast<size_t>(lf - data) : n;
    const char* cr = static_cast<const char*>(std::memchr(data + start, '\r', lfPos - start));
    size_t end = cr ? static_cast<size_t>(cr - data) : lfPos;
    size_t endLength = 0;
    if (end < n) endLength = (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ? 2 : 1;
    return LineSpan{start, end - start, endLength};
}
