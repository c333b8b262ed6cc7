/*
 * Implements TStringList over one byte buffer in which each line is a Span of offset and length.
 * Add, Insert and Put append the new text to the buffer and only record its span, so bytes of
 * replaced or deleted lines stay until Clear. SetText and LoadFromFile go through Assign, which
 * strips a byte-order mark, converts UTF-16 to UTF-8, adopts the bytes as the buffer and splits
 * them into spans. Text rejoins the spans with CR LF, and SaveToFile writes that result.
 */
#include "TStringList.h"

#include "FileUtils.h"
#include "LineSplit.h"
#include "SysUtils.h"

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string_view TStringList::Strings(int index) const {
    CheckIndex(index);
    const Span& s = lines_[static_cast<size_t>(index)];
    // Any later append may reallocate buffer_, which invalidates this view.
    return std::string_view(buffer_).substr(s.offset, s.length);
}

TStringList::Span TStringList::Append(std::string_view line) {
    // The offset is the buffer size before appending, so the span covers exactly the new bytes.
    Span s{buffer_.size(), line.size()};
    buffer_.append(line);
    return s;
}

void TStringList::Add(std::string_view line) {
    lines_.push_back(Append(line));
}

void TStringList::Insert(int index, std::string_view line) {
    // Unlike CheckIndex, index == Count() is allowed here and appends at the end.
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, Append(line));
}

void TStringList::Put(int index, std::string_view line) {
    CheckIndex(index);
    // The old line's bytes stay in buffer_, unreferenced, until Clear.
    lines_[static_cast<size_t>(index)] = Append(line);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    lines_.erase(lines_.begin() + index);
}

void TStringList::Clear() {
    buffer_.clear();
    // shrink_to_fit asks for the capacity of a large cleared list to be released.
    buffer_.shrink_to_fit();
    lines_.clear();
    lines_.shrink_to_fit();
    ++clears_;
}

int TStringList::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) == text) return i;
    return -1;
}

std::string TStringList::Text() const {
    std::string out;
    size_t total = 0;
    for (const Span& s : lines_)
        total += s.length + 2;
    out.reserve(total);
    for (const Span& s : lines_) {
        out.append(buffer_, s.offset, s.length);
        out.append("\r\n");
    }
    return out;
}

void TStringList::Reserve(size_t bytes, size_t lines) {
    buffer_.reserve(bytes);
    lines_.reserve(lines);
}

// Reads two-byte units, so an odd trailing byte is ignored.
static std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        unsigned char a = static_cast<unsigned char>(bytes[i]);
        unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned cp = static_cast<unsigned>(unit(i));
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
            unsigned low = static_cast<unsigned>(unit(i + 2));
            if (low >= 0xDC00 && low < 0xE000) {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // The unit after an unpaired high surrogate is not consumed and is decoded on its
                // own next pass.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        AppendUtf8(out, cp);
    }
    return out;
}

void TStringList::SetText(std::string_view text) {
    Assign(std::string(text));
}

void TStringList::Assign(std::string&& text) {
    // Clear bumps clears_ first, so markers of the old lines see them as gone.
    Clear();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    } else if (text.size() >= 2 &&
               (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0)) {
        // A first byte of FE means FE FF, which is big-endian, while FF FE is little-endian.
        text = Utf16ToUtf8(std::string_view(text).substr(2), text[0] == '\xFE');
    }
    // The loaded bytes become the buffer: a large file is held once, not twice.
    buffer_ = std::move(text);
    const std::string_view all(buffer_);
    lines_.reserve(LineCountBound(all));
    // Empty text leaves the list with no lines.
    for (size_t start = 0; start < all.size();) {
        const LineSpan line = LineAt(all, start);
        lines_.push_back(Span{line.offset, line.length});
        start = line.Next();
    }
}

void TStringList::LoadFromFile(const std::string& path) {
    Assign(ReadFileBytes(path));
}

void TStringList::SaveToFile(const FileAt& file) const {
    // Every line, the last included, ends with CR LF, and no byte-order mark is written.
    WriteFileSafely(file, Text());
}
