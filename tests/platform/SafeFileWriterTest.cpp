// Safe whole-file writes, and copies with and without overwrite.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FileNames.h"
#include "ResultRights.h"
#include "SafeFileWriter.h"
#include "TestSupport.h"

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int EntriesIn(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

}  // namespace

TEST(SafeFileWriter, ReplacesTheNameWholeAndNeverFollowsALink) {
    TempDir tmp;
    Write(tmp / "elsewhere", "the user's own file");
    mode_t mask = umask(022);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> arrange;
        mode_t mode;  // of the new file
    };
    const Case cases[] = {
        {"no file yet", [](const std::string&) {}, 0644},
        {"a file", [](const std::string& p) { Write(p, "old"), chmod(p.c_str(), 0640); }, 0640},
        {"a link to a file",
         [&](const std::string& p) { symlink((tmp / "elsewhere").c_str(), p.c_str()); }, 0644},
        {"a link to nothing",
         [&](const std::string& p) { symlink((tmp / "gone").c_str(), p.c_str()); }, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = tmp / "out.log";
        c.arrange(target);
        WriteFileSafely(target, "new\r\n");
        struct stat st;
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadFile(target), "new\r\n");
        EXPECT_EQ(ReadFile(tmp / "elsewhere"), "the user's own file");
        EXPECT_FALSE(std::filesystem::exists(tmp / "gone"));
        EXPECT_EQ(EntriesIn(tmp.path), 2);  // no temporary file stays
        std::filesystem::remove(target);
    }
    umask(mask);
}

TEST(SafeFileWriter, RefusalsAndFailuresLeaveTheOldFileByteForByte) {
    TempDir tmp;
    const std::string target = tmp / "out.csv";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> write;
        const char* reason;
    };
    const std::string big(100000, 'x');
    const Case cases[] = {
        {"read-only file", [&] { Write(target, "old"), chmod(target.c_str(), 0444); },
         [&] { WriteFileSafely(target, "new"); }, "Permission denied"},
        {"a folder", [&] { std::filesystem::create_directory(target); },
         [&] { WriteFileSafely(target, "new"); }, "Is a directory"},
        {"a named pipe", [&] { mkfifo(target.c_str(), 0644); },
         [&] { WriteFileSafely(target, "new"); }, "not a regular file"},
        {"no such folder", [] {}, [&] { WriteFileSafely(tmp / "none/out.csv", "new"); },
         "No such file or directory"},
        {"the disk fills half-way", [&] { Write(target, "old"); },
         [&] {
             FileSizeLimit limit(4096);
             WriteFileSafely(target, big);
         },
         "File too large"},
        {"the write is given up before its end", [&] { Write(target, "old"); },
         [&] {
             SafeFileWriter file(target);
             file.Write("new");
             throw EInOutError("given up");
         },
         "given up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const auto before = std::filesystem::symlink_status(target).type();
        const std::string bytes = std::filesystem::is_regular_file(target) ? ReadFile(target) : "";
        try {
            c.write();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        }
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), before);
        if (std::filesystem::is_regular_file(target)) {
            EXPECT_EQ(ReadFile(target), bytes);
        }
        EXPECT_EQ(EntriesIn(tmp.path), before == std::filesystem::file_type::not_found ? 0 : 1);
        RemoveTempFolder(tmp.path);
        std::filesystem::create_directory(tmp.path);
    }
}

// In a folder anyone may write (no sticky bit) the folder would let any user rename over any
// file: the writer asks the file's own bits for the user who writes, as a plain open would.
TEST(SafeFileWriter, AnotherUsersFileIsNotReplacedThroughAnOpenFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const uid_t nobody = kAnotherUser;
    TempDir tmp;
    const std::string& folder = tmp.path;
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    struct Case {
        uid_t owner;
        mode_t mode;
        bool replaced;
    } cases[] = {
        {0, 0644, false},       // another user's file the user may only read
        {0, 0666, true},        // another user's file open to all
        {nobody, 0644, true},   // the user's own file
        {nobody, 0444, false},  // the user's own file, protected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "owner " << c.owner << ", mode " << std::oct << c.mode);
        const std::string target = folder + "/out.csv";
        Write(target, "old");
        ASSERT_EQ(chown(target.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        // Nobody writes through the folder held open, whatever folder above it they may not
        // search; refused, the reason is the file's own rights. Every file here is one they
        // may read: read first, a wrong user or a folder out of their reach shows as such.
        EXPECT_TRUE(InHeldFolder(folder, true, [&](int at) {
            if (ReadAt(at, "out.csv") != "old") return false;
            try {
                WriteFileSafely(FileAt(at, "out.csv", target), "new");
                return c.replaced;
            } catch (const EInOutError& e) {
                return !c.replaced && e.Message().find("Permission denied") != std::string::npos;
            }
        }));
        EXPECT_EQ(ReadFile(target), c.replaced ? "new" : "old");
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        if (!c.replaced) {
            EXPECT_EQ(st.st_uid, c.owner);
        }
        EXPECT_EQ(EntriesIn(folder), 1);
        unlink(target.c_str());
    }
}

TEST(SafeFileWriter, ALongNameStillGetsItsTemporaryFile) {
    TempDir tmp;
    const std::string target = tmp / std::string(250, 'n');
    WriteFileSafely(target, "new");
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(EntriesIn(tmp.path), 1);
}

// Limited rights narrow whatever else gives the new file its bits (the mask, the old file's
// bits, bits set), and while it is written no one but its owner may open it.
TEST(SafeFileWriter, LimitedRightsNarrowWhateverBitsTheFileTakes) {
    TempDir tmp;
    UmaskGuard mask(022);
    struct Case {
        const char* what;
        int old;  // the old file's bits; -1 for none
        int set;  // SetMode's; -1 for none
        mode_t allowed, mode;
    };
    const Case cases[] = {
        {"a new file", -1, -1, 0, 0600},
        {"a new file others may read", -1, -1, 004, 0604},
        {"a new file, nothing withheld", -1, -1, 077, 0644},
        {"an old file all may write", 0666, -1, 0, 0600},
        {"an old file all may write, the group may read", 0666, -1, 040, 0640},
        {"an old file of the group", 0660, -1, 044, 0640},
        {"an old file only its owner may run", 0700, -1, 0, 0700},
        {"bits set", -1, 0777, 055, 0755},
    };
    const std::string target = tmp / "out.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(target);
        if (c.old >= 0) {
            Write(target, "old");
            chmod(target.c_str(), static_cast<mode_t>(c.old));
        }
        SafeFileWriter out(target);
        out.LimitRights(c.allowed);
        if (c.set >= 0) out.SetMode(static_cast<mode_t>(c.set));
        out.Write("private");
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path))
            if (entry.path() != target) {
                EXPECT_EQ(ModeOf(entry.path()), 0600) << entry.path();
            }
        out.Commit();
        EXPECT_EQ(ModeOf(target), static_cast<int>(c.mode));
        EXPECT_EQ(ReadFile(target), "private");
        EXPECT_EQ(EntriesIn(tmp.path), 1);
    }
}

// A limit's group rights hold only for the group the new file gets in its folder, and a default
// ACL of the folder gives the file no one: not while it is written, nor after.
TEST(SafeFileWriter, GroupRightsOnlyInTheirGroupAndNoFolderAclOpensTheFile) {
    TempDir tmp;
    UmaskGuard mask(022);
    const std::string target = tmp / "out.log";
    struct stat folder;
    ASSERT_EQ(stat(tmp.path.c_str(), &folder), 0);
    const gid_t own = folder.st_mode & S_ISGID ? folder.st_gid : getegid();
    const struct Case {
        const char* what;
        RightsLimit limit;
        mode_t mode;
    } cases[] = {
        {"the file's own group", {044, own, 0}, 0644},
        {"another group", {044, own + 1, 004}, 0604},
        {"any group", {040, std::nullopt, 0}, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(target);
        SafeFileWriter out(target);
        out.LimitRights(c.limit);
        out.Write("private");
        out.Commit();
        EXPECT_EQ(ModeOf(target), static_cast<int>(c.mode));
    }

    if (!SetAttribute(tmp.path, "system.posix_acl_default",
                      Acl({{1, 7, kAclNoId},
                           {2, 7, kAnotherUser},
                           {4, 5, kAclNoId},
                           {0x10, 7, kAclNoId},
                           {0x20, 0, kAclNoId}})))
        GTEST_SKIP() << "the file system holds no ACL here";
    const bool root = geteuid() == 0;
    if (root) chmod(tmp.path.c_str(), 0755);  // the named user may reach the file
    // A file of the named user's own, which they read before each file they may not read.
    const std::string theirs = tmp / "theirs";
    if (root) {
        Write(theirs, "theirs");
        ASSERT_EQ(chown(theirs.c_str(), kAnotherUser, kAnotherUser), 0);
        ASSERT_EQ(chmod(theirs.c_str(), 0600), 0);
    }
    // Through the folder held open: by its path a TMPDIR the named user may not search would
    // keep them out whatever the file's rights.
    auto namedUserReads = [&](const std::string& path) {
        return ReadingAsAnotherUser(tmp.path, "theirs", std::filesystem::path(path).filename());
    };
    std::filesystem::remove(target);
    SafeFileWriter out(target);
    out.LimitRights({040, own, 0});
    out.Write("private");
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path))
        if (entry.path() != target && entry.path() != theirs) {
            EXPECT_EQ(ModeOf(entry.path()), 0600) << entry.path();
            if (root) {
                EXPECT_EQ(namedUserReads(entry.path()), Reading::Refused) << entry.path();
            }
        }
    out.Commit();
    EXPECT_EQ(ModeOf(target), 0640);
    EXPECT_EQ(Attribute(target, "system.posix_acl_access"), "-");
    if (root) {
        EXPECT_EQ(namedUserReads(target), Reading::Refused);
    }
}

TEST(SafeFileWriter, CopyWithAndWithoutOverwrite) {
    TempDir tmp;
    Write(tmp / "a.miz", "archive");
    Write(tmp / "b.miz", "other");
    CopyFile(tmp / "a.miz", tmp / "copy.miz", false);
    EXPECT_EQ(ReadFile(tmp / "copy.miz"), "archive");
    EXPECT_THROW(CopyFile(tmp / "b.miz", tmp / "copy.miz", false), EInOutError);
    EXPECT_EQ(ReadFile(tmp / "copy.miz"), "archive");  // untouched
    CopyFile(tmp / "b.miz", tmp / "copy.miz", true);
    EXPECT_EQ(ReadFile(tmp / "copy.miz"), "other");
    EXPECT_THROW(CopyFile(tmp / "missing.miz", tmp / "x.miz", true), EInOutError);
    EXPECT_FALSE(FileExists(tmp / "x.miz"));
    EXPECT_THROW(CopyFile(tmp.path, tmp / "folder-copy", true), EInOutError);
    try {
        CopyFile(tmp / "missing.miz", tmp / "x.miz", true);
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("missing.miz"), std::string::npos);
    }
}

// A copy is written as every other file is: a link in the copy's place is replaced, never
// written through, and a refused copy leaves what stands there as it was.
TEST(SafeFileWriter, CopyNeverWritesThroughALink) {
    TempDir tmp;
    Write(tmp / "a.miz", "archive");
    chmod((tmp / "a.miz").c_str(), 0640);
    Write(tmp / "elsewhere", "the user's own file");
    const std::string link = tmp / "copy.miz";
    symlink((tmp / "elsewhere").c_str(), link.c_str());
    EXPECT_THROW(CopyFile(tmp / "a.miz", link, false), EInOutError);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CopyFile(tmp / "a.miz", link, true);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(link), "archive");
    EXPECT_EQ(ReadFile(tmp / "elsewhere"), "the user's own file");
    EXPECT_EQ(EntriesIn(tmp.path), 3);  // no temporary file stays

    // The copy's bits are the source's as the process's mask lets a new file have them.
    chmod((tmp / "a.miz").c_str(), 0666);
    mode_t mask = umask(022);
    CopyFile(tmp / "a.miz", tmp / "masked.miz", false);
    umask(mask);
    ASSERT_EQ(lstat((tmp / "masked.miz").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}
