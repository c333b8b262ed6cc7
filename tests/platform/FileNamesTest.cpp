/*
 * Checks that ExtractFilePath, ExtractFileName and ChangeFileExt split a path only at "/", keeping
 * every backslash in the name.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"

// Only "/" separates; a backslash belongs to the name it stands in.
TEST(FileNames, SplitAndChange) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* csv;
    };
    const Case cases[] = {
        {"/a/b/c.miz", "/a/b/", "c.miz", "/a/b/c.csv"},
        {"c.miz", "", "c.miz", "c.csv"},
        {"/a.d/noext", "/a.d/", "noext", "/a.d/noext.csv"},
        {"/m/Op\\Red.miz", "/m/", "Op\\Red.miz", "/m/Op\\Red.csv"},
        {"Op\\Red.miz", "", "Op\\Red.miz", "Op\\Red.csv"},
        {"/m/a.b\\c", "/m/", "a.b\\c", "/m/a.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        // The extension starts at the name's last dot: in "a.b\\c" it is ".b\\c", so "/m/a.b\\c"
        // becomes "/m/a.csv". A dot in a folder, as in "/a.d/noext", adds one.
        EXPECT_EQ(ChangeFileExt(c.path, ".csv"), c.csv) << c.path;
    }
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
}
