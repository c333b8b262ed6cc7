#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AclBytes.h"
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

// A link put in the model's place in a held folder is named as such, not as a loop of links,
// and nothing is replaced.
TEST(FileReplace, ALinkInTheModelsPlaceIsNamedSo) {
    TempDir dir;
    dir.Write("new", "new contents");
    dir.Write("old", "old");
    ASSERT_EQ(symlink("old", (dir / "model").c_str()), 0);
    FolderHold hold;
    ASSERT_TRUE(hold.Open(dir.path));
    try {
        ReplaceFileAtomically(hold.File("new", dir / "new"), hold.File("old", dir / "old"),
                              hold.File("model", dir / "model"));
        ADD_FAILURE() << "replaced after a link";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Cannot open '" + dir / "model" + "': a link was put in its place");
    }
    EXPECT_EQ(ReadFile(dir / "old"), "old");
    EXPECT_EQ(FilesIn(dir.path), 3);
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

// The replaced file keeps the model's ACL and other attributes, so a named user keeps access and
// the owning group keeps its own rights, not the mask's. A model without an ACL gives none, also
// in a folder whose default ACL would give every new file one.
TEST(FileReplace, KeepsTheModelsAclAndAttributes) {
    TempDir dir;
    const std::string acl = Acl({{1, 6, kAclNoId},
                                 {2, 6, 12345},
                                 {4, 4, kAclNoId},
                                 {0x10, 6, kAclNoId},
                                 {0x20, 0, kAclNoId}});
    const std::string folderDefault = Acl({{1, 7, kAclNoId},
                                           {2, 7, 23456},
                                           {4, 5, kAclNoId},
                                           {0x10, 7, kAclNoId},
                                           {0x20, 5, kAclNoId}});
    const std::string plain = dir.Write("plain", "old");
    const std::string shared = dir.Write("shared", "old");
    chmod(plain.c_str(), 0640);
    if (!SetAttribute(shared, "system.posix_acl_access", acl) ||
        !SetAttribute(shared, "user.origin", "desk") ||
        !SetAttribute(dir.path, "system.posix_acl_default", folderDefault))
        GTEST_SKIP() << "the file system holds no ACL or attributes here";
    const std::string newer = dir.Write("new", "new contents");
    const struct Case {
        std::string target;
        mode_t mode;
        std::string acl, origin;
    } cases[] = {
        {shared, 0660, acl, "desk"},  // the mode's group bits are the ACL's mask
        {plain, 0640, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(ReplaceFileAtomically(newer, c.target, c.target));
        EXPECT_EQ(ReadFile(c.target), "new contents");
        struct stat st;
        ASSERT_EQ(stat(c.target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Attribute(c.target, "system.posix_acl_access"), c.acl);
        EXPECT_EQ(Attribute(c.target, "user.origin"), c.origin);
    }
}

// A user who is not root cannot keep another user's ownership: the file becomes the user's, in
// the user's group where the archive's is not one of the user's, and that group gets no more
// than others had, by the bits or by the ACL's owning-group entry.
TEST(FileReplace, AnotherUsersFileGivesTheUsersGroupNoMoreThanOthersHad) {
    if (getuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const uid_t owner = 1, user = kAnotherUser;  // daemon's file, replaced by nobody
    TempDir dir;
    chmod(dir.path.c_str(), 0777);
    const std::string newer = dir.Write("new", "new contents");
    chmod(newer.c_str(), 0644);
    // Others may write; the named user may too; the owning group had more than either.
    const std::string acl = Acl({{1, 6, kAclNoId},
                                 {2, 6, user},
                                 {4, 6, kAclNoId},
                                 {0x10, 6, kAclNoId},
                                 {0x20, 0, kAclNoId}});
    const std::string cutAcl = Acl({{1, 6, kAclNoId},
                                    {2, 6, user},
                                    {4, 0, kAclNoId},
                                    {0x10, 6, kAclNoId},
                                    {0x20, 0, kAclNoId}});
    const struct Case {
        const char* name;
        mode_t mode;
        std::string acl;
        mode_t expectedMode;
        std::string expectedAcl;
    } cases[] = {
        {"bits", 0662, "", 0622, "-"},
        {"acl", 0600, acl, 0660, cutAcl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.Write(c.name, "old");
        ASSERT_EQ(chown(target.c_str(), owner, owner), 0);
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        if (!c.acl.empty() && !SetAttribute(target, "system.posix_acl_access", c.acl))
            GTEST_SKIP() << "the file system holds no ACL here";
        // They reach both files through the folder held open, as a run does, whatever folder
        // above it they may not search.
        ASSERT_TRUE(InHeldFolder(dir.path, true, [&](int at) {
            try {
                const FileAt theirs(at, c.name, target);
                return ReplaceFileAtomically(FileAt(at, "new", newer), theirs, theirs);
            } catch (...) {
                return false;
            }
        }));
        EXPECT_EQ(ReadFile(target), "new contents");
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, user);
        EXPECT_EQ(st.st_gid, user);
        EXPECT_EQ(st.st_mode & 07777, c.expectedMode);
        EXPECT_EQ(Attribute(target, "system.posix_acl_access"), c.expectedAcl);
    }
}
