// What the archive's place tells the results saved beside it: which names are the archive
// itself, and which rights a result may give.
#include "ArchivePlace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestSupport.h"

namespace fs = std::filesystem;

// The archive's rights as taken in and as they stand when saving: neither may be widened
// by the other, and a chosen link counts by the file it leads to.
TEST(ArchivePlace, ResultRightsAreTheArchivesAtIntakeAndNow) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> arrange;  // the chosen path
        std::function<void(const TempDir&)> meanwhile;
        mode_t rights;
    };
    auto file = [](const char* name, mode_t mode) {
        return [=](const TempDir& d) {
            const std::string path = d.Write(name, "archive");
            chmod(path.c_str(), mode);
            return path;
        };
    };
    auto link = [](const char* target, mode_t mode) {
        return [=](const TempDir& d) {
            const std::string real = d.Write(target, "archive");
            chmod(real.c_str(), mode);
            fs::create_directories(d / "team");
            fs::create_symlink(real, d / "team/raid.miz");
            return d / "team/raid.miz";
        };
    };
    auto chmodTo = [](const char* name, mode_t mode) {
        return [=](const TempDir& d) { chmod((d / name).c_str(), mode); };
    };
    auto nothing = [](const TempDir&) {};
    const Case cases[] = {
        {"private", file("raid.miz", 0600), nothing, 0},
        {"others may read", file("raid.miz", 0644), nothing, 044},
        {"the group may read", file("raid.miz", 0640), nothing, 040},
        {"made private after intake", file("raid.miz", 0644), chmodTo("raid.miz", 0600), 0},
        {"opened after intake", file("raid.miz", 0600), chmodTo("raid.miz", 0644), 0},
        {"another's file put in its place", file("raid.miz", 0600),
         [](const TempDir& d) {
             const std::string other = d.Write("other.miz", "not the archive");
             chmod(other.c_str(), 0644);
             fs::rename(other, d / "raid.miz");
         },
         0},
        {"gone after intake", file("raid.miz", 0640),
         [](const TempDir& d) { fs::remove(d / "raid.miz"); }, 040},
        {"never there", [](const TempDir& d) { return d / "raid.miz"; }, nothing, 0},
        {"a link to a private file", link("private/secret.miz", 0600), nothing, 0},
        {"a link to a file the group may read", link("shared/raid.miz", 0640), nothing, 040},
        {"a link to nothing",
         [](const TempDir& d) {
             fs::create_symlink(d / "gone.miz", d / "raid.miz");
             return d / "raid.miz";
         },
         nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        ArchivePlace place;
        TakePlace(place, c.arrange(d));
        c.meanwhile(d);
        EXPECT_EQ(ResultRights(place), c.rights);
    }
}

TEST(ArchivePlace, TheArchiveItselfByAnyName) {
    TempDir d;
    const std::string archive = d.Write("raid.miz", "archive");
    d.Write("other.log", "another file");
    fs::create_hard_link(archive, d / "hard.log");
    fs::create_symlink(archive, d / "soft.log");
    ArchivePlace place;
    TakePlace(place, archive);
    EXPECT_TRUE(IsArchiveItself(place, archive));
    EXPECT_TRUE(IsArchiveItself(place, d / "hard.log"));
    EXPECT_TRUE(IsArchiveItself(place, d / "soft.log"));
    EXPECT_FALSE(IsArchiveItself(place, d / "other.log"));
    EXPECT_FALSE(IsArchiveItself(place, d / "none.log"));

    // A chosen link: the file it leads to is the archive, under its own name too.
    const std::string named = d.Write("team/raid - quenwick.log", "archive");
    fs::create_symlink("raid - quenwick.log", d / "team/raid.miz");
    d.Write("elsewhere/raid.log", "archive");
    fs::create_symlink(d / "elsewhere/raid.log", d / "team/far.miz");
    TakePlace(place, d / "team/raid.miz");
    EXPECT_TRUE(IsArchiveItself(place, d / "team/raid.miz"));
    EXPECT_TRUE(IsArchiveItself(place, named));
    TakePlace(place, d / "team/far.miz");
    EXPECT_FALSE(IsArchiveItself(place, d / "team/far.log"));  // beside the link: no file yet
}
