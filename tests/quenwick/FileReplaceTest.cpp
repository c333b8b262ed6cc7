#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileReplace.h"
#include "FileUtils.h"
#include "TestSupport.h"

namespace {

int FilesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

}  // namespace

TEST(FileReplace, ReplacesWholeOrNotAtAll) {
    const std::string dir = MakeTempFolder(testing::TempDir() + "nvg_replace_");
    std::ofstream(dir + "new", std::ios::binary) << "new contents";
    std::ofstream(dir + "old", std::ios::binary) << "old";
    chmod((dir + "new").c_str(), 0640);
    SetFileTime(dir + "new", 1700000000);

    // The target takes the new contents, bits and date; no temporary file stays.
    ReplaceFileAtomically(dir + "new", dir + "old");
    EXPECT_EQ(ReadFile(dir + "old"), "new contents");
    struct stat st;
    ASSERT_EQ(stat((dir + "old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtime, 1700000000);
    EXPECT_EQ(FilesIn(dir), 2);

    // A link is never followed: it is replaced by a regular file and its target stays.
    std::ofstream(dir + "real", std::ios::binary) << "real";
    ASSERT_EQ(symlink((dir + "real").c_str(), (dir + "link").c_str()), 0);
    ReplaceFileAtomically(dir + "new", dir + "link");
    EXPECT_EQ(ReadFile(dir + "real"), "real");
    ASSERT_EQ(lstat((dir + "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFile(dir + "link"), "new contents");

    // A read-only target or a missing source: an error, the target as it was, no leftovers.
    std::ofstream(dir + "ro", std::ios::binary) << "protected";
    chmod((dir + "ro").c_str(), 0444);
    EXPECT_THROW(ReplaceFileAtomically(dir + "new", dir + "ro"), EInOutError);
    EXPECT_EQ(ReadFile(dir + "ro"), "protected");
    EXPECT_THROW(ReplaceFileAtomically(dir + "missing", dir + "old"), EInOutError);
    EXPECT_EQ(ReadFile(dir + "old"), "new contents");
    EXPECT_THROW(ReplaceFileAtomically(dir + "new", dir + "no-such-folder/x"), EInOutError);
    EXPECT_EQ(FilesIn(dir), 5);
    DeleteDirectoryTree(dir);
}
