// What the archive's place tells the results saved beside it: which names are the archive
// itself, and which rights a result may give.
#include "ArchivePlace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ResultRights.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The rights (group and others bits) the limit gives a result whose group is group.
mode_t RightsIn(const RightsLimit& limit, gid_t group) {
    return !limit.group || *limit.group == group ? limit.allowed : limit.inAnotherGroup;
}

}  // namespace

// The archive's rights as taken in and as they stand when saving: neither may be widened
// by the other, and a chosen link counts by the file it leads to. A result in the archive's
// group may give that group what the archive gives it, one in another group gives its group and
// others only what everyone may do with the archive; the ACL's own entries count, not its mask.
TEST(ArchivePlace, ResultRightsAreTheArchivesAtIntakeAndNow) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> arrange;  // the chosen path
        std::function<void(const TempDir&)> meanwhile;
        mode_t inItsGroup, inAnotherGroup;
        ResultSharingCase::Need need = ResultSharingCase::Nothing;
    };
    auto file = [](const char* name, mode_t mode) {
        return [=](const TempDir& d) {
            const std::string path = d.Write(name, "archive");
            chmod(path.c_str(), mode);
            return path;
        };
    };
    auto withAcl = [](mode_t owningGroup, mode_t namedUser, mode_t others) {
        return [=](const TempDir& d) {
            const std::string path = d.Write("raid.miz", "archive");
            EXPECT_TRUE(SetAttribute(path, "system.posix_acl_access",
                                     Acl({{1, 6, kAclNoId},
                                          {2, namedUser, kNamedUser},
                                          {4, owningGroup, kAclNoId},
                                          {0x10, 4, kAclNoId},
                                          {0x20, others, kAclNoId}})));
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
        {"private", file("raid.miz", 0600), nothing, 0, 0},
        {"others may read", file("raid.miz", 0644), nothing, 044, 044},
        {"the group may read", file("raid.miz", 0640), nothing, 040, 0},
        {"others may read, the group may not", file("raid.miz", 0604), nothing, 004, 0},
        {"made private after intake", file("raid.miz", 0644), chmodTo("raid.miz", 0600), 0, 0},
        {"opened after intake", file("raid.miz", 0600), chmodTo("raid.miz", 0644), 0, 0},
        {"another's file put in its place", file("raid.miz", 0600),
         [](const TempDir& d) {
             const std::string other = d.Write("other.miz", "not the archive");
             chmod(other.c_str(), 0644);
             fs::rename(other, d / "raid.miz");
         },
         0, 0},
        {"gone after intake", file("raid.miz", 0640),
         [](const TempDir& d) { fs::remove(d / "raid.miz"); }, 040, 0},
        {"never there", [](const TempDir& d) { return d / "raid.miz"; }, nothing, 0, 0},
        {"a link to a private file", link("private/secret.miz", 0600), nothing, 0, 0},
        {"a link to a file the group may read", link("shared/raid.miz", 0640), nothing, 040, 0},
        {"a link to nothing",
         [](const TempDir& d) {
             fs::create_symlink(d / "gone.miz", d / "raid.miz");
             return d / "raid.miz";
         },
         nothing, 0, 0},
        // The mask (the group bits, 4) is no right of the owning group's.
        {"an ACL lets one user read a private file", withAcl(0, 4, 0), nothing, 0, 0,
         ResultSharingCase::Acls},
        {"an ACL lets the group and one user read", withAcl(4, 4, 0), nothing, 040, 0,
         ResultSharingCase::Acls},
        {"an ACL denies one user what all others may", withAcl(4, 0, 4), nothing, 0, 0,
         ResultSharingCase::Acls},
        // Members of the named group may not read it, in whatever other group they are.
        {"an ACL denies one group what all others may",
         [](const TempDir& d) {
             const std::string path = d.Write("raid.miz", "archive");
             EXPECT_TRUE(SetAttribute(path, "system.posix_acl_access",
                                      Acl({{1, 6, kAclNoId},
                                           {4, 4, kAclNoId},
                                           {8, 0, kNamedUser},
                                           {0x10, 4, kAclNoId},
                                           {0x20, 4, kAclNoId}})));
             return path;
         },
         nothing, 040, 0, ResultSharingCase::Acls},
        {"the group changed after intake", file("raid.miz", 0640),
         [](const TempDir& d) {
             EXPECT_EQ(chown((d / "raid.miz").c_str(), static_cast<uid_t>(-1), *AnotherGroup()), 0);
         },
         0, 0, ResultSharingCase::AnotherGroup},
    };
    TempDir probe;
    const bool acls = HoldsAcls(probe.path);
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.need == ResultSharingCase::AnotherGroup && !AnotherGroup()) ||
            (c.need == ResultSharingCase::Acls && !acls)) {
            notRun += std::string(" ") + c.what + ";";
            continue;
        }
        TempDir d;
        ArchivePlace place;
        TakePlace(place, c.arrange(d));
        c.meanwhile(d);
        const RightsLimit limit = ResultRights(place);
        // The group the test's files took in their folder.
        struct stat st;
        ASSERT_EQ(stat(d.Write("probe", "").c_str(), &st), 0);
        EXPECT_EQ(RightsIn(limit, st.st_gid), c.inItsGroup);
        EXPECT_EQ(RightsIn(limit, st.st_gid + 1), c.inAnotherGroup);
    }
    if (!notRun.empty())
        GTEST_SKIP() << "not arranged here (no ACLs, or no second group):" << notRun;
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

// Once a chosen link is taken in, the file it led to stays the archive: a folder renamed away
// and another put at its old name, with an archive of its own, lead nowhere else, and name
// nothing else.
TEST(ArchivePlace, AChosenLinkKeepsTheFileItLedTo) {
    TempDir d;
    d.Write("maps/raid.miz", "the archive the link led to");
    fs::create_directories(d / "team");
    fs::create_symlink("../maps/raid.miz", d / "team/raid.miz");
    ArchivePlace place;
    TakePlace(place, d / "team/raid.miz");
    ASSERT_TRUE(place.fileFolder.Held());
    EXPECT_EQ(place.fileName, "raid.miz");
    char real[PATH_MAX];
    ASSERT_NE(realpath((d / "maps/raid.miz").c_str(), real), nullptr);
    EXPECT_EQ(place.filePath, real);

    fs::rename(d / "maps", d / "moved");
    d.Write("maps/raid.miz", "another user's archive");
    CopyFile(place.Archive(), d / "copy.miz", false);
    EXPECT_EQ(ReadFileBytes(d / "copy.miz"), "the archive the link led to");
    EXPECT_EQ(CheckArchive(place).kind, ArchiveFileCheck::Ready);
    // Messages name it where it is now, never at the name another file now has.
    EXPECT_EQ(place.Archive().shown, RealFolder(d / "moved") + "raid.miz");
}

// A chosen link that leads nowhere is reported by the system's reason for it: a missing file as
// missing, with its folder held where it would be, and a broken way as what broke it.
TEST(ArchivePlace, AChosenLinkThatLeadsNowhereGivesTheSystemsReason) {
    struct Case {
        const char* what;
        const char* target;  // of team/raid.miz
        int error;
        bool folderHeld;
    };
    const Case cases[] = {
        {"a missing file", "../maps/gone.miz", ENOENT, true},
        {"a missing folder on the way", "../nowhere/raid.miz", ENOENT, false},
        {"a loop", "raid.miz", ELOOP, false},
        {"a file as a folder on the way", "../maps/raid.miz/inner.miz", ENOTDIR, false},
        {"a folder", "../maps", EISDIR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        d.Write("maps/raid.miz", "archive");
        fs::create_directories(d / "team");
        fs::create_symlink(c.target, d / "team/raid.miz");
        ArchivePlace place;
        TakePlace(place, d / "team/raid.miz");
        EXPECT_EQ(place.fileFolder.Held(), c.folderHeld);
        const ArchiveFileCheck check = CheckArchive(place);
        EXPECT_EQ(check.kind, ArchiveFileCheck::CannotOpen);
        EXPECT_EQ(check.error, c.error) << SysErrorMessage(check.error);
    }
}
