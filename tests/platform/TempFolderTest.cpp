// The tests' own temporary folders: removed by their own name with all they hold, read-only
// folders too, and never through a link to what the user keeps elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace fs = std::filesystem;

TEST(RemoveTempFolder, RemovesByItsOwnNameAndFollowsNoLink) {
    struct Case {
        const char* what;
        bool link;           // a link to the user's folder stands in the folder's place
        const char* suffix;  // after the folder's name
    };
    const Case cases[] = {
        {"a folder", false, ""},
        {"a folder named with a closing '/'", false, "/"},
        {"a link in the folder's place", true, ""},
        {"a link in the folder's place, named with a closing '/'", true, "//"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir mine, temp;
        mine.Write("kept/work.txt", "the user's work\n");
        const std::string kept = mine / "kept";
        const std::vector<std::string> before = FolderListing(kept);
        const std::string folder = temp / "work";
        if (c.link) {
            ASSERT_EQ(symlink(kept.c_str(), folder.c_str()), 0);
        } else {
            temp.Write("work/sub/inside.txt", "made by the test\n");
            ASSERT_EQ(symlink(kept.c_str(), (folder + "/sub/kept").c_str()), 0);
            ASSERT_EQ(symlink((kept + "/work.txt").c_str(), (folder + "/work.txt").c_str()), 0);
            ASSERT_EQ(chmod((folder + "/sub").c_str(), 0500), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0), 0);
        }
        RemoveTempFolder(folder + c.suffix);
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder, ec)));
        EXPECT_EQ(FolderListing(kept), before);
    }
}
