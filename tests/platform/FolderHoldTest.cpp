// A held folder: opened from its path ("" the current one), its files read through it and never
// through a link put in a file's place.
#include "FolderHold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "FileNames.h"
#include "FileOperations.h"
#include "SafeFileWriter.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The open folder is the one path names now.
bool Holds(const FolderHold& hold, const std::string& path) {
    struct stat held, named;
    return fstat(hold.Fd(), &held) == 0 && stat(path.c_str(), &named) == 0 && SameFile(held, named);
}

}  // namespace

// A bare file name has "" as its folder: the current one, held as it was when opened.
TEST(FolderHold, AnEmptyPathHoldsTheCurrentFolder) {
    TempFolder t;
    t.Write("here/raid.miz", "archive");
    ASSERT_TRUE(SetCurrentDir(t.path() + "here"));
    FolderHold hold;
    ASSERT_TRUE(hold.Open("")) << std::strerror(hold.Error());
    EXPECT_EQ(hold.Error(), 0);
    EXPECT_TRUE(Holds(hold, t.path() + "here"));

    // Moving on leaves the hold where it was.
    ASSERT_TRUE(SetCurrentDir(t.path()));
    EXPECT_TRUE(Holds(hold, t.path() + "here"));
    EXPECT_EQ(CheckArchiveFile(hold.File("raid.miz", "raid.miz")).kind, ArchiveFileCheck::Ready);

    const struct {
        const char* path;
        int error;
    } refused[] = {{"missing", ENOENT}, {"here/raid.miz", ENOTDIR}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(hold.Open(t.path() + c.path));
        EXPECT_FALSE(hold.Held());
        EXPECT_EQ(hold.Error(), c.error) << std::strerror(hold.Error());
    }
}

// Once the folder is held, whoever may write in it can put a link where a file was: reading the
// file there (the archive check, a copy) refuses the link and never reads what it leads to, and
// the check tells such a link from a name the system cannot follow. A plain path is followed as
// the system follows it.
TEST(FolderHold, AFileInTheHeldFolderIsNeverReadThroughALink) {
    TempDir tmp;
    const std::string secret = tmp.Write("private/secret", "the user's private file");
    const std::string folder = tmp / "maps";
    const std::string archive = tmp.Write("maps/raid.miz", "archive");
    tmp.Write("maps/other.miz", "another archive");
    const struct Case {
        const char* what;
        std::string target;  // of the link; "" for the archive itself
    } cases[] = {
        {"the archive itself", ""},
        {"a link to a file elsewhere", secret},
        {"a link to a file beside it", "other.miz"},
        {"a link to nothing", tmp / "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderHold hold;
        ASSERT_TRUE(hold.Open(folder));
        if (!c.target.empty()) {
            fs::rename(archive, tmp / "moved.miz");
            fs::create_symlink(c.target, archive);
        }
        const FileAt held = hold.File("raid.miz", archive);
        const FileAt copy = hold.File("copy.miz", folder + "/copy.miz");
        const ArchiveFileCheck check = CheckArchiveFile(held);
        if (c.target.empty()) {
            EXPECT_EQ(check.kind, ArchiveFileCheck::Ready);
            CopyFile(held, copy, false);
            EXPECT_EQ(ReadFile(folder + "/copy.miz"), "archive");
            fs::remove(folder + "/copy.miz");
            continue;
        }
        EXPECT_EQ(check.kind, ArchiveFileCheck::LinkInItsPlace);
        EXPECT_EQ(check.error, ELOOP) << std::strerror(check.error);
        try {
            CopyFile(held, copy, false);
            ADD_FAILURE() << "copied through the link";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message().find(archive), std::string::npos) << e.Message();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/copy.miz")));
        fs::remove(folder + "/copy.miz");

        // By its path the link is followed: the user chose the name.
        if (fs::exists(archive)) {
            EXPECT_EQ(CheckArchiveFile(archive).kind, ArchiveFileCheck::Ready);
            CopyFile(archive, folder + "/copy.miz", false);
            EXPECT_EQ(ReadFile(folder + "/copy.miz"), ReadFile(fs::canonical(archive)));
            fs::remove(folder + "/copy.miz");
        }
        fs::remove(archive);
        fs::rename(tmp / "moved.miz", archive);
    }
    EXPECT_EQ(ReadFile(secret), "the user's private file");
    fs::create_symlink("loop.miz", folder + "/loop.miz");
    const ArchiveFileCheck loop = CheckArchiveFile(folder + "/loop.miz");
    EXPECT_EQ(loop.kind, ArchiveFileCheck::CannotOpen);
    EXPECT_EQ(loop.error, ELOOP) << std::strerror(loop.error);
}
