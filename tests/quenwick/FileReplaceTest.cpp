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
    EXPECT_TRUE(ReplaceFileAtomically(dir + "new", dir + "old", dir + "new"));
    EXPECT_EQ(ReadFile(dir + "old"), "new contents");
    struct stat st;
    ASSERT_EQ(stat((dir + "old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtime, 1700000000);
    EXPECT_EQ(FilesIn(dir), 2);

    // A link is never followed: it is replaced by a regular file and its target stays.
    std::ofstream(dir + "real", std::ios::binary) << "real";
    ASSERT_EQ(symlink((dir + "real").c_str(), (dir + "link").c_str()), 0);
    ReplaceFileAtomically(dir + "new", dir + "link", dir + "new");
    EXPECT_EQ(ReadFile(dir + "real"), "real");
    ASSERT_EQ(lstat((dir + "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFile(dir + "link"), "new contents");

    // A read-only target or a missing source: an error, the target as it was, no leftovers.
    std::ofstream(dir + "ro", std::ios::binary) << "protected";
    chmod((dir + "ro").c_str(), 0444);
    EXPECT_THROW(ReplaceFileAtomically(dir + "new", dir + "ro", dir + "new"), EInOutError);
    EXPECT_EQ(ReadFile(dir + "ro"), "protected");
    EXPECT_THROW(ReplaceFileAtomically(dir + "missing", dir + "old", dir + "new"), EInOutError);
    EXPECT_EQ(ReadFile(dir + "old"), "new contents");
    EXPECT_THROW(ReplaceFileAtomically(dir + "new", dir + "no-such-folder/x", dir + "new"),
                 EInOutError);
    EXPECT_EQ(FilesIn(dir), 5);
    DeleteDirectoryTree(dir);
}

// The copy is whole beside the target before the check; a check that fails leaves the target
// as it was and no copy. The copy takes the model's bits, owner and group, not the source's.
TEST(FileReplace, CheckedAfterTheCopyAndShapedLikeTheModel) {
    const std::string dir = MakeTempFolder(testing::TempDir() + "nvg_replace_");
    std::ofstream(dir + "new", std::ios::binary) << "new contents";
    std::ofstream(dir + "old", std::ios::binary) << "old";
    chmod((dir + "new").c_str(), 0644);
    chmod((dir + "old").c_str(), 0600);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((dir + "old").c_str(), 65534, 65534), 0);
    }

    std::string seen;
    CopyCompleteHook() = [&](const std::string& to) {
        seen = to;
        EXPECT_EQ(FilesIn(dir), 3);  // the whole copy stands beside the target
    };
    EXPECT_FALSE(
        ReplaceFileAtomically(dir + "new", dir + "old", dir + "old", [] { return false; }));
    EXPECT_EQ(seen, dir + "old");
    EXPECT_EQ(ReadFile(dir + "old"), "old");
    EXPECT_EQ(FilesIn(dir), 2);

    EXPECT_TRUE(ReplaceFileAtomically(dir + "new", dir + "old", dir + "old", [] { return true; }));
    CopyCompleteHook() = nullptr;
    EXPECT_EQ(ReadFile(dir + "old"), "new contents");
    struct stat st;
    ASSERT_EQ(stat((dir + "old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(FilesIn(dir), 2);
    DeleteDirectoryTree(dir);
}
