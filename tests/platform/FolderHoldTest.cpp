// A held folder: opened from its path ("" the current one), its files read through it and never
// through a link put in a file's place.
#include "FolderHold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "FileNames.h"
#include "FileOperations.h"
#include "SafeFileWriter.h"
#include "TestSupport.h"
#include "UnopenableArchives.h"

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

// A pipe, a socket or a device is no archive, by its path and in a held folder alike: the check
// tells it by its type before any open (a socket's name cannot be opened at all) and says what
// is there, and neither the check nor a copy waits on a pipe for a writer.
TEST(FolderHold, APipeASocketOrADeviceIsNoArchive) {
    TempDir tmp;
    const struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        mode_t type;
        bool link;  // in the held folder, where no link is followed, a link in the file's place
    } cases[] = {
        {"a named pipe", MakePipe, S_IFIFO, false},
        {"a socket", MakeSocket, S_IFSOCK, false},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         S_IFCHR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = tmp / c.what;
        fs::create_directory(folder);
        c.make(folder + "/a.miz");
        const ArchiveFileCheck named = CheckArchiveFile(folder + "/a.miz");
        EXPECT_EQ(named.kind, ArchiveFileCheck::NotAFile);
        EXPECT_EQ(named.type, c.type);
        FolderHold hold;
        ASSERT_TRUE(hold.Open(folder));
        const FileAt held = hold.File("a.miz", folder + "/a.miz");
        const ArchiveFileCheck inHeld = CheckArchiveFile(held);
        EXPECT_EQ(inHeld.kind,
                  c.link ? ArchiveFileCheck::LinkInItsPlace : ArchiveFileCheck::NotAFile);
        EXPECT_EQ(inHeld.type, c.link ? 0 : c.type);
        for (const FileAt& from : {FileAt(folder + "/a.miz"), held})
            EXPECT_THROW(CopyFile(from, hold.File("copy.miz", folder + "/copy.miz"), false),
                         EInOutError);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/copy.miz")));
    }
}

namespace {

// A chain of folders below parent whose full path is longer than the system names, built and
// removed a step at a time; a folder moved into its deepest one has no path the system gives.
class TooDeepFolder {
  public:
    explicit TooDeepFolder(const std::string& parent) {
        fds_.push_back(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (fds_.size() * name_.size() < PATH_MAX + 256u) {
            mkdirat(fds_.back(), name_.c_str(), 0700);
            fds_.push_back(openat(fds_.back(), name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~TooDeepFolder() {
        for (size_t i = fds_.size() - 1; i > 0; --i) {
            close(fds_[i]);
            unlinkat(fds_[i - 1], name_.c_str(), AT_REMOVEDIR);
        }
        close(fds_[0]);
    }
    TooDeepFolder(const TooDeepFolder&) = delete;
    TooDeepFolder& operator=(const TooDeepFolder&) = delete;
    int Deepest() const { return fds_.back(); }

  private:
    std::string name_ = std::string(250, 'd');
    std::vector<int> fds_;
};

}  // namespace

// A held folder is named for messages where it is now: by the path the user knows while that
// still leads to it, else by the path the system gives it, and never by a path that leads to
// another folder, whatever now stands at its old name.
TEST(FolderHold, ItIsNamedWhereItIsNow) {
    const std::string removed = "(removed folder)/", unreachable = "(unreachable folder)/";
    struct Case {
        const char* what;
        std::string known;  // below the test folder; "" is the current folder, in team
        std::function<void(const TempDir&)> change;
        std::function<std::string(const TempDir&)> named;
    };
    const auto asKnown = [](const TempDir& d) { return d / "team/"; };
    const auto moved = [](const TempDir& d) { return RealFolder(d / "moved"); };
    const auto moveAway = [](const TempDir& d) { fs::rename(d / "team", d / "moved"); };
    const Case cases[] = {
        {"left where it is", "team/", nullptr, asKnown},
        {"known through a link that still leads there", "alias/", nullptr,
         [](const TempDir& d) { return d / "alias/"; }},
        {"known from within", "", nullptr, [](const TempDir&) { return std::string(); }},
        {"known from within, the current folder changed", "",
         [](const TempDir& d) { fs::current_path(d.path); },
         [](const TempDir& d) { return RealFolder(d / "team"); }},
        {"renamed", "team/", moveAway, moved},
        {"renamed, another folder at its name", "team/",
         [&](const TempDir& d) {
             moveAway(d);
             fs::create_directory(d / "team");
         },
         moved},
        {"renamed, a link to another folder at its name", "team/",
         [&](const TempDir& d) {
             moveAway(d);
             fs::create_directory_symlink(d / "decoy", d / "team");
         },
         moved},
        {"known through a link now led elsewhere", "alias/",
         [](const TempDir& d) {
             fs::remove(d / "alias");
             fs::create_directory_symlink(d / "decoy", d / "alias");
         },
         [](const TempDir& d) { return RealFolder(d / "team"); }},
        {"removed", "team/", [](const TempDir& d) { fs::remove(d / "team"); },
         [&](const TempDir&) { return removed; }},
        {"removed, a folder named as the system names a removed one made", "team/",
         [](const TempDir& d) {
             fs::remove(d / "team");
             fs::create_directory(d / "team (deleted)");
         },
         [&](const TempDir&) { return removed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder cwd;  // the current folder comes back at the end
        TempDir d;
        fs::create_directories(d / "team");
        fs::create_directories(d / "decoy");
        fs::create_directory_symlink(d / "team", d / "alias");
        fs::current_path(d / "team");
        FolderHold hold;
        ASSERT_TRUE(hold.Open(c.known.empty() ? "" : d / c.known));
        const std::string known = c.known.empty() ? "" : d / c.known;
        if (c.change) c.change(d);
        EXPECT_EQ(hold.PathNow(known), c.named(d));
    }

    // Moved where its path is longer than the system names: no path is seen to lead to it.
    TempDir d;
    fs::create_directories(d / "team");
    FolderHold hold;
    ASSERT_TRUE(hold.Open(d / "team/"));
    {
        TooDeepFolder deep(d.path);
        const int parent = open(d.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(renameat(parent, "team", deep.Deepest(), "moved"), 0);
        EXPECT_EQ(hold.PathNow(d / "team/"), unreachable);
        ASSERT_EQ(renameat(deep.Deepest(), "moved", parent, "team"), 0);
        close(parent);
    }
    EXPECT_EQ(hold.PathNow(d / "team/"), d / "team/");

    // Nothing held: the path as known.
    EXPECT_EQ(FolderHold().PathNow(d / "team/"), d / "team/");
}
