/*
 * Locates the version block that the build stores as the ELF section named by kSection, and looks
 * up tab-separated lines in it. ReadSection walks the section headers. GetFileVersionInfoSize and
 * GetFileVersionInfo both call it, so each reads the whole file. TAppVerInfo calls them in that
 * order and keeps the bytes for its path queries.
 */
#include "AppVerInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "FileUtils.h"
#include "SysUtils.h"

namespace {

constexpr const char* kSection = ".appverinfo";

// Reads a T at offset. A T that would run past the end yields a zero value, so a truncated file
// gives zeros instead of an out-of-bounds read.
template <typename T>
T Get(const std::string& data, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= data.size()) std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

// Whether size bytes from offset lie within a file of total bytes; offsets and sizes come
// from the file itself, so the test must not overflow.
bool InFile(uint64_t offset, uint64_t size, size_t total) {
    // Written as size <= total - offset rather than offset + size <= total. With offset 10 and
    // size 2^64 - 5, the sum wraps to 5 and would pass. The subtraction cannot underflow once
    // offset <= total holds.
    return offset <= total && size <= total - offset;
}

// The bytes of the version section of an ELF file; false with errno-style error.
bool ReadSection(const std::string& fileName, std::string& bytes, int& error) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = errno ? errno : ENOENT;
        return false;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    error = ENODATA;
    if (data.size() < 64 ||
        data.compare(0, 4,
                     "\x7f"
                     "ELF") != 0 ||
        data[5] != 1)
        return false;
    bool is64 = data[4] == 2;
    uint64_t shoff = is64 ? Get<uint64_t>(data, 0x28) : Get<uint32_t>(data, 0x20);
    uint16_t shentsize = Get<uint16_t>(data, is64 ? 0x3A : 0x2E);
    uint16_t shnum = Get<uint16_t>(data, is64 ? 0x3C : 0x30);
    uint16_t shstrndx = Get<uint16_t>(data, is64 ? 0x3E : 0x32);
    // A section table that points outside the file, or a name-table index beyond the count,
    // rejects the file before any header is read.
    if (shoff == 0 || shstrndx >= shnum || !InFile(shoff, uint64_t(shentsize) * shnum, data.size()))
        return false;
    auto header = [&](unsigned i, uint64_t& nameOff, uint64_t& off, uint64_t& size) {
        size_t h = shoff + size_t(i) * shentsize;
        nameOff = Get<uint32_t>(data, h);
        off = is64 ? Get<uint64_t>(data, h + 0x18) : Get<uint32_t>(data, h + 0x10);
        size = is64 ? Get<uint64_t>(data, h + 0x20) : Get<uint32_t>(data, h + 0x14);
    };
    uint64_t n, strOff, strSize;
    header(shstrndx, n, strOff, strSize);
    if (!InFile(strOff, strSize, data.size())) return false;
    for (unsigned i = 0; i < shnum; ++i) {
        uint64_t nameOff, off, size;
        header(i, nameOff, off, size);
        if (nameOff >= strSize || !InFile(off, size, data.size())) continue;
        // The compare is bounded by what remains of the name table, so a name without its
        // terminating zero cannot lead past the table.
        if (std::strncmp(data.data() + strOff + nameOff, kSection, strSize - nameOff) != 0)
            continue;
        bytes = data.substr(off, size);
        error = 0;
        return true;
    }
    return false;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character yields that character, so a doubled backslash
        // becomes one. A lone backslash at the very end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

size_t GetFileVersionInfoSize(const std::string& fileName, int& error) {
    std::string bytes;
    if (!ReadSection(fileName, bytes, error)) return 0;
    return bytes.size();
}

bool GetFileVersionInfo(const std::string& fileName, size_t size, std::vector<char>& block,
                        int& error) {
    std::string bytes;
    if (!ReadSection(fileName, bytes, error)) return false;
    // A section larger than the caller's size is refused with ENOBUFS.
    if (bytes.size() > size) {
        error = ENOBUFS;
        return false;
    }
    block.assign(bytes.begin(), bytes.end());
    return true;
}

bool VerQueryValue(const std::vector<char>& block, const std::string& path, std::string& value) {
    std::string_view text(block.data(), block.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t tab = line.find('\t');
        // The path is the text before the first tab, and the first matching line wins.
        if (tab != std::string_view::npos && SameText(line.substr(0, tab), path)) {
            value = Unescape(line.substr(tab + 1));
            return true;
        }
        start = end + 1;
    }
    return false;
}

TAppVerInfo::TAppVerInfo(const std::string& fileName) {
    int error = 0;
    size_t size = GetFileVersionInfoSize(fileName, error);
    block_.resize(size);
    // A file without the section gives size 0 above and the same failure again here, so the
    // exception carries the errno of that read.
    if (!GetFileVersionInfo(fileName, size, block_, error)) {
        block_.clear();
        throw Exception(SysErrorMessage(error));
    }
    haveBlock_ = true;
}

std::string TAppVerInfo::GetTranslations() const {
    std::string pairs;
    if (!haveBlock_ || !VerQueryValue(block_, "\\VarFileInfo\\Translation", pairs)) return "";
    std::string result;
    unsigned lang = 0, page = 0;
    int used = 0;
    const char* p = pairs.c_str();
    // %n records how far each pair reached, so p moves past it. The loop stops at the first word
    // that has no partner; for example "1 2 a b" gives "00010002,000a000b".
    while (std::sscanf(p, " %x %x%n", &lang, &page, &used) == 2) {
        char item[16];
        std::snprintf(item, sizeof item, "%04x%04x", lang & 0xFFFF, page & 0xFFFF);
        if (!result.empty()) result += ',';
        result += item;
        p += used;
    }
    return result;
}

std::string TAppVerInfo::GetValue(const std::string& translation, const std::string& key) const {
    std::string value;
    if (!haveBlock_) return "";
    if (!VerQueryValue(block_, "\\StringFileInfo\\" + translation + "\\" + key, value)) return "";
    return value;
}
