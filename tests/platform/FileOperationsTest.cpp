// Folder and file steps: tree deletion that never follows links, the current folder and file
// dates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>

#include "FileNames.h"
#include "FileOperations.h"
#include "TestSupport.h"

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(FileOperations, DeleteTreeRemovesReadOnlyContentButNeverFollowsLinks) {
    TempDir tmp;
    std::string outside = tmp / "outside";
    ASSERT_TRUE(ForceDirectories(outside + "/deep"));
    Write(outside + "/keep.txt", "keep");

    std::string work = tmp / "tmp-overview-7z";
    ASSERT_TRUE(ForceDirectories(work + "/sub/subsub"));
    Write(work + "/mission", "m");
    Write(work + "/sub/subsub/ro.txt", "r");
    chmod((work + "/sub/subsub/ro.txt").c_str(), 0444);
    chmod((work + "/sub/subsub").c_str(), 0555);  // a read-only folder
    ASSERT_EQ(symlink(outside.c_str(), (work + "/link-to-outside").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (work + "/file-link").c_str()), 0);

    EXPECT_TRUE(DeleteDirectoryTree(work + "/"));
    EXPECT_FALSE(DirectoryExists(work));
    EXPECT_EQ(ReadFile(outside + "/keep.txt"), "keep");  // the links' targets survive
    EXPECT_TRUE(DirectoryExists(outside + "/deep"));

    // A link to a folder is no tree of its own: it is left alone.
    std::string link = tmp / "link";
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    EXPECT_FALSE(DeleteDirectoryTree(link));
    EXPECT_TRUE(FileExists(outside + "/keep.txt"));
    EXPECT_TRUE(DeleteDirectoryTree(tmp / "never-there"));
}

TEST(FileOperations, CurrentFolder) {
    TempDir tmp;
    std::string before = GetCurrentDir();
    EXPECT_TRUE(SetCurrentDir(tmp.path + "/"));
    char buf[4096];
    EXPECT_EQ(std::string(realpath(".", buf)), std::string(realpath(tmp.path.c_str(), buf)));
    EXPECT_FALSE(SetCurrentDir(tmp / "missing"));
    EXPECT_THROW(ChDir(tmp / "missing"), EInOutError);
    EXPECT_TRUE(SetCurrentDir(before));
}

// A backslash is part of a name here, also at its end: "a\\" is its own folder, not "a".
TEST(FileOperations, ATrailingBackslashIsPartOfTheFoldersName) {
    TempDir tmp;
    const std::string before = GetCurrentDir();
    ASSERT_TRUE(CreateDir(tmp / "a"));
    EXPECT_TRUE(CreateDir(tmp / "a\\"));
    EXPECT_TRUE(DirectoryExists(tmp / "a\\"));
    EXPECT_TRUE(ForceDirectories(tmp / "b\\"));
    EXPECT_TRUE(DirectoryExists(tmp / "b\\"));
    EXPECT_FALSE(DirectoryExists(tmp / "b"));
    ASSERT_TRUE(SetCurrentDir(tmp / "a\\"));
    EXPECT_EQ(ExtractFileName(GetCurrentDir()), "a\\");
    ASSERT_TRUE(SetCurrentDir(before));
    EXPECT_TRUE(RemoveDir(tmp / "a\\"));
    EXPECT_TRUE(DirectoryExists(tmp / "a"));
    EXPECT_TRUE(DeleteDirectoryTree(tmp / "b\\"));
    EXPECT_FALSE(DirectoryExists(tmp / "b\\"));
}

TEST(FileOperations, FileDatesToTwoSeconds) {
    TempDir tmp;
    std::string f = tmp / "a.miz";
    Write(f, "x");
    ASSERT_TRUE(SetFileTime(f, LocalTime(2024, 11, 11, 11, 11, 13)));

    using Check = ArchiveFileCheck;
    TDateTime date = 0;
    ASSERT_TRUE(FileDateTime(f, date));
    const Check check = CheckArchiveFile(f);
    ASSERT_EQ(check.kind, Check::Ready);
    EXPECT_EQ(FormatDateTime("yyyymmdd_hhnnss", date), "20241111_111112");  // two seconds
    EXPECT_EQ(FormatDateTime("yyyymmdd_hhnnss", check.date), "20241111_111112");
    EXPECT_EQ(CheckArchiveFile(tmp / "missing").kind, Check::CannotOpen);
    {
        int held = open(f.c_str(), O_RDONLY);  // another program holds the archive locked
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        EXPECT_EQ(CheckArchiveFile(f).kind, Check::Held);
        close(held);
        EXPECT_EQ(CheckArchiveFile(f).kind, Check::Ready);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();  // a write lock of another process
    if (child == 0) {
        int fd = open(f.c_str(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fcntl(fd, F_SETLK, &lock);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(CheckArchiveFile(f).kind, Check::Held);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(CheckArchiveFile(f).kind, Check::Ready);
    // A folder is no archive, and the system says why.
    const Check folder = CheckArchiveFile(tmp.path);
    EXPECT_EQ(folder.kind, Check::CannotOpen);
    EXPECT_EQ(folder.error, EISDIR);

    // Before the packed form's years.
    ASSERT_TRUE(SetFileTime(f, LocalTime(1975, 11, 11, 11, 11, 13)));
    EXPECT_EQ(CheckArchiveFile(f).kind, Check::DateOutOfRange);
}
