/*
 * Loads a mission file as raw bytes with a table of line offsets, and writes it back with chosen
 * lines replaced. Lines are split on LF, CRLF or a lone CR after an optional UTF-8 BOM. Each Line
 * records its start, length and end-of-line length. Writing copies the untouched bytes around each
 * change, so every line ending and the BOM come through unchanged.
 */
#include "MissionText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SysUtils.h"

MissionText MissionTextFromBytes(std::string bytes) {
    MissionText text;
    text.bytes = std::move(bytes);
    const char* data = text.bytes.data();
    const size_t n = text.bytes.size();
    // The BOM stays in bytes but is kept out of the first line.
    if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) text.bodyStart = 3;
    size_t start = text.bodyStart;
    while (start < n) {
        // Line ends are rare bytes: look for LF first, then for a CR before it.
        const char* lf = static_cast<const char*>(std::memchr(data + start, '\n', n - start));
        size_t lfPos = lf ? static_cast<size_t>(lf - data) : n;
        // The CR search stops at the LF, so a CR later in the file never ends this line early.
        const char* cr = static_cast<const char*>(std::memchr(data + start, '\r', lfPos - start));
        size_t end = cr ? static_cast<size_t>(cr - data) : lfPos;
        size_t endLength = 0;
        // For "a\r\nb\n" this gives lines {0,1,2} and {3,1,1}; a last line without an ending gets
        // 0, and an empty file gets no lines.
        if (end < n)
            endLength = (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ? 2 : 1;
        text.lines.push_back(MissionText::Line{start, end - start, endLength});
        start = end + endLength;
    }
    return text;
}

MissionText LoadMissionText(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Exception("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string data;
    struct stat st;
    // The size only reserves space; reading goes on until read returns 0, so a file that grows or
    // a non-regular file is still read whole.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) data.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            // A read interrupted by a signal is retried, not treated as an error.
            if (errno == EINTR) continue;
            int err = errno;
            // errno is saved before close, which may overwrite it.
            close(fd);
            throw Exception("Cannot read file \"" + path + "\". " + std::strerror(err));
        }
        if (got == 0) break;
        data.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return MissionTextFromBytes(std::move(data));
}

// Calls put for each piece of the rewritten file in order.
template <typename Put>
static void ForEachPiece(const MissionText& text, const std::vector<LineChange>& changes, Put put) {
    std::string_view all(text.bytes);
    size_t pos = 0;
    for (const LineChange& c : changes) {
        // at() throws on an index outside the table, and changes must come in rising line order,
        // since pos may never pass the next line's offset.
        const MissionText::Line& l = text.lines.at(static_cast<size_t>(c.index));
        put(all.substr(pos, l.offset - pos));
        put(std::string_view(c.text));
        // Only the line's text is skipped, so its original line ending is copied with the next
        // piece.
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
    // Truncating means a failed write leaves a partial file behind, not the old one.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw Exception("Cannot create file \"" + path + "\". " + std::strerror(errno));
    int err = 0;
    ForEachPiece(text, changes, [&](std::string_view piece) {
        // Loops over partial writes; once err is set, this piece and all later ones are skipped.
        while (err == 0 && !piece.empty()) {
            ssize_t put = write(fd, piece.data(), piece.size());
            if (put < 0) {
                if (errno != EINTR) err = errno;
                continue;
            }
            piece.remove_prefix(static_cast<size_t>(put));
        }
    });
    // A close error is reported only when no write error came first.
    if (close(fd) != 0 && err == 0) err = errno;
    if (err != 0) throw Exception("Cannot write file \"" + path + "\". " + std::strerror(err));
}
