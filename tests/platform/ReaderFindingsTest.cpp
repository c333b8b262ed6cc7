// Inputs found by fuzzing the readers of settings files and version blocks: each once
// broke a reader, and each must now read as the reader's contract says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "AppVerInfo.h"
#include "FileUtils.h"
#include "IniFiles.h"
#include "TestSupport.h"

namespace {

template <typename T>
void Put(std::string& data, size_t offset, T value) {
    std::memcpy(data.data() + offset, &value, sizeof value);
}

constexpr size_t kShoff = 0x100;  // section table: null, names, version block
constexpr size_t kEntry = 64;

// A 64-bit little-endian ELF file whose section table holds the version block.
std::string Elf64(const std::string& block) {
    const std::string names("\0.shstrtab\0.appverinfo\0", 23);
    std::string data(kShoff + 3 * kEntry, '\0');
    data.replace(0, 7,
                 "\x7f"
                 "ELF\x02\x01\x01");
    Put<uint64_t>(data, 0x28, kShoff);
    Put<uint16_t>(data, 0x3A, kEntry);
    Put<uint16_t>(data, 0x3C, 3);
    Put<uint16_t>(data, 0x3E, 1);
    const size_t namesAt = data.size(), blockAt = namesAt + names.size();
    data += names + block;
    auto section = [&](int i, uint32_t name, uint64_t offset, uint64_t size) {
        const size_t h = kShoff + size_t(i) * kEntry;
        Put<uint32_t>(data, h, name);
        Put<uint64_t>(data, h + 0x18, offset);
        Put<uint64_t>(data, h + 0x20, size);
    };
    section(1, 1, namesAt, names.size());
    section(2, 11, blockAt, block.size());
    return data;
}

}  // namespace

TEST(IniFileFindings, ByteOrderMarkKeepsTheFirstSection) {
    TempDir tmp;
    const std::string file =
        tmp.Write("x.ini", "\xEF\xBB\xBF[MAIN]\r\nTop=12\r\n[PATH]\r\nLast=/a\r\n");
    TIniFile ini(file);
    EXPECT_TRUE(ini.SectionExists("MAIN"));
    EXPECT_EQ(ini.ReadInteger("MAIN", "Top", 0), 12);
    EXPECT_EQ(ini.ReadString("PATH", "Last", ""), "/a");
    // Only a mark at the very start is one.
    TIniFile later(tmp.Write("y.ini", "[A]\n\xEF\xBB\xBF[B]\nk=1\n"));
    EXPECT_FALSE(later.SectionExists("B"));
}

TEST(VersionReaderFindings, OffsetsThatWrapAroundRaiseOurException) {
    TempDir tmp;
    const std::string block =
        "\\VarFileInfo\\Translation\t0409 04E4\n"
        "\\StringFileInfo\\040904E4\\FileVersion\t1.2.3.4\n";
    {  // the well-formed file reads
        TAppVerInfo info(tmp.Write("good", Elf64(block)));
        EXPECT_EQ(info.GetTranslations(), "040904e4");
        EXPECT_EQ(info.GetFileVersion("040904E4"), "1.2.3.4");
    }
    const uint64_t top = std::numeric_limits<uint64_t>::max();
    struct Case {
        const char* what;
        size_t field;  // offset in the file of the 64-bit value to change
        uint64_t value;
        size_t sizeField;
        uint64_t size;
    };
    const Case cases[] = {
        // The block's offset at the top of the range with a size that wraps the sum to 1.
        {"block offset", kShoff + 2 * kEntry + 0x18, top, kShoff + 2 * kEntry + 0x20, 2},
        // The section names likewise: they would be read from before the file's start.
        {"names offset", kShoff + kEntry + 0x18, top - 7, kShoff + kEntry + 0x20, 31},
        // The section table itself past the top of the range.
        {"table offset", 0x28, top - 63, 0x28, top - 63},
    };
    for (const Case& c : cases) {
        std::string data = Elf64(block);
        Put<uint64_t>(data, c.sizeField, c.size);
        Put<uint64_t>(data, c.field, c.value);
        const std::string file = tmp.Write("bad", data);
        EXPECT_THROW(TAppVerInfo info(file), Exception) << c.what;
    }
}
