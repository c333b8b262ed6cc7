// Following a chosen link one step at a time from open folders: the folder and name it ends in
// are the ones the system's own lookup reaches, and a failing step gives the system's reason.
#include "LinkResolve.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileNames.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The chain chosen/link0 -> link1 -> ... -> link<count - 1> -> real.miz, count links in all.
std::string Chain(const TempDir& d, int count) {
    d.Write("real.miz", "archive");
    fs::create_directories(d / "chosen");
    for (int i = 0; i < count; ++i) {
        const std::string target = i + 1 < count ? "link" + std::to_string(i + 1) : "real.miz";
        fs::create_symlink(i == 0 ? d / target : target, d / ("link" + std::to_string(i)));
    }
    fs::rename(d / "link0", d / "chosen/raid.miz");
    return d / "chosen/raid.miz";
}

bool SameFolder(int fd, const std::string& path) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && SameFile(a, b);
}

}  // namespace

TEST(FollowLinks, EndsWhereTheSystemsLookupEndsOrFailsWithItsReason) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> arrange;  // the chosen link
        int error;                                           // 0 when the walk ends in a folder
        const char* missing = nullptr;  // where the file would be, when it is missing
    };
    // chosen/raid.miz leads to target; the files named in files are written first.
    auto link = [](std::string target, std::vector<std::string> files = {"maps/real.miz"}) {
        return [=](const TempDir& d) {
            for (const std::string& f : files)
                d.Write(f, "archive");
            fs::create_directories(d / "chosen");
            fs::create_symlink(target[0] == '@' ? d / target.substr(1) : target,
                               d / "chosen/raid.miz");
            return d / "chosen/raid.miz";
        };
    };
    const Case cases[] = {
        {"a relative link", link("../maps/real.miz"), 0},
        {"an absolute link", link("@maps/real.miz"), 0},
        {"a chain through two folders",
         [](const TempDir& d) {
             d.Write("maps/real.miz", "archive");
             fs::create_directories(d / "hops");
             fs::create_directories(d / "chosen");
             fs::create_symlink(d / "maps/real.miz", d / "hops/hop.miz");
             fs::create_symlink("../hops/hop.miz", d / "chosen/raid.miz");
             return d / "chosen/raid.miz";
         },
         0},
        {"a folder on the way that is a link",
         [](const TempDir& d) {
             d.Write("deep/maps/real.miz", "archive");
             fs::create_directories(d / "chosen");
             fs::create_symlink(d / "deep/maps", d / "via");
             fs::create_symlink("../via/./real.miz", d / "chosen/raid.miz");
             return d / "chosen/raid.miz";
         },
         0},
        // ".." goes up from where a linked folder led, not back along the name.
        {"'..' after a linked folder",
         [](const TempDir& d) {
             d.Write("deep/real.miz", "archive");
             d.Write("real.miz", "a decoy where the name alone would lead");
             fs::create_directories(d / "deep/maps");
             fs::create_directories(d / "chosen");
             fs::create_symlink("deep/maps", d / "via");
             fs::create_symlink("../via/../real.miz", d / "chosen/raid.miz");
             return d / "chosen/raid.miz";
         },
         0},
        {"a link to a link to the file",
         [](const TempDir& d) {
             d.Write("maps/real.miz", "archive");
             fs::create_directories(d / "chosen");
             fs::create_symlink("../maps/real.miz", d / "chosen/hop.miz");
             fs::create_symlink("hop.miz", d / "chosen/raid.miz");
             return d / "chosen/raid.miz";
         },
         0},
        {"a link to a folder", link("../maps", {"maps/real.miz"}), 0},
        {"40 links, as many as the system follows", [](const TempDir& d) { return Chain(d, 40); },
         0},
        {"a dangling link", link("@maps/gone.miz"), 0, "maps/gone.miz"},
        {"a link to a dangling link",
         [](const TempDir& d) {
             fs::create_directories(d / "maps");
             fs::create_directories(d / "chosen");
             fs::create_symlink("gone.miz", d / "maps/hop.miz");
             fs::create_symlink("../maps/hop.miz", d / "chosen/raid.miz");
             return d / "chosen/raid.miz";
         },
         0, "maps/gone.miz"},
        {"a missing folder on the way", link("../nowhere/real.miz"), ENOENT},
        {"a loop",
         [](const TempDir& d) {
             fs::create_directories(d / "chosen");
             fs::create_symlink("other.miz", d / "chosen/raid.miz");
             fs::create_symlink("raid.miz", d / "chosen/other.miz");
             return d / "chosen/raid.miz";
         },
         ELOOP},
        {"41 links, one more than the system follows",
         [](const TempDir& d) { return Chain(d, 41); }, ELOOP},
        {"a file as a folder on the way", link("../maps/real.miz/inner.miz"), ENOTDIR},
        {"a file with a trailing '/'", link("../maps/real.miz/"), ENOTDIR},
    };
    // The system counts every link of a lookup, one in the path to TMPDIR too: the cases are
    // laid out where no link leads, so the 40-link row stays at the system's limit.
    const std::string base = (fs::canonical(fs::temp_directory_path()) / "test-").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d(base);
        const std::string chosen = c.arrange(d);
        // The system's own lookup agrees with the case.
        const int byPath = open(chosen.c_str(), O_PATH | O_CLOEXEC);
        const int systemError = byPath < 0 ? errno : 0;
        if (byPath >= 0) close(byPath);
        EXPECT_EQ(systemError, c.missing ? ENOENT : c.error) << std::strerror(systemError);

        FolderHold chosenFolder;
        ASSERT_TRUE(chosenFolder.Open(ExtractFilePath(chosen)));
        const LinkEnd end = FollowLinks(chosenFolder.Fd(), ExtractFileName(chosen));
        if (c.error) {
            EXPECT_FALSE(end.folder.Held());
            EXPECT_EQ(end.folder.Error(), c.error) << std::strerror(end.folder.Error());
            continue;
        }
        ASSERT_TRUE(end.folder.Held()) << std::strerror(end.folder.Error());
        // Held for reading as FolderHold::Open holds a folder, not as a bare path descriptor.
        EXPECT_EQ(fcntl(end.folder.Fd(), F_GETFL) & (O_PATH | O_ACCMODE), O_RDONLY);
        std::string folder, name;
        if (c.missing) {
            folder = ExtractFilePath(d / c.missing);
            name = ExtractFileName(c.missing);
        } else {
            char real[PATH_MAX];
            ASSERT_NE(realpath(chosen.c_str(), real), nullptr);
            folder = ExtractFilePath(real);
            name = ExtractFileName(real);
        }
        EXPECT_TRUE(SameFolder(end.folder.Fd(), folder)) << folder;
        EXPECT_EQ(end.name, name);
    }
}

TEST(FollowLinks, AFolderOnTheWayItMayNotSearchGivesEACCES) {
    if (geteuid() == 0) GTEST_SKIP() << "root searches any folder";
    TempDir d;
    d.Write("maps/real.miz", "archive");
    fs::create_symlink("maps/real.miz", d / "raid.miz");
    chmod((d / "maps").c_str(), 0600);
    FolderHold folder;
    ASSERT_TRUE(folder.Open(d.path));
    const LinkEnd end = FollowLinks(folder.Fd(), "raid.miz");
    EXPECT_FALSE(end.folder.Held());
    EXPECT_EQ(end.folder.Error(), EACCES);
}

// A path of several components from the folder, or from the root, walks as a link's target does.
TEST(FollowLinks, APathFromTheFolderOrFromTheRoot) {
    TempDir d;
    d.Write("maps/real.miz", "archive");
    fs::create_symlink("maps", d / "via");
    FolderHold folder;
    ASSERT_TRUE(folder.Open(d.path));
    LinkEnd end = FollowLinks(folder.Fd(), "via/real.miz");
    ASSERT_TRUE(end.folder.Held());
    EXPECT_TRUE(SameFolder(end.folder.Fd(), d / "maps"));
    EXPECT_EQ(end.name, "real.miz");

    end = FollowLinks(folder.Fd(), d / "via/real.miz");
    ASSERT_TRUE(end.folder.Held());
    EXPECT_TRUE(SameFolder(end.folder.Fd(), d / "maps"));

    end = FollowLinks(folder.Fd(), "/");
    ASSERT_TRUE(end.folder.Held());
    EXPECT_TRUE(SameFolder(end.folder.Fd(), "/"));
    EXPECT_EQ(end.name, ".");

    end = FollowLinks(folder.Fd(), "");
    EXPECT_FALSE(end.folder.Held());
    EXPECT_EQ(end.folder.Error(), ENOENT);
}
