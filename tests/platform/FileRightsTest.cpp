// A file's rights beyond its owner, from its bits and its access ACL.
#include "FileRights.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "AclBytes.h"
#include "ResultRights.h"
#include "TestSupport.h"

// An ACL's mask bounds what its named users, named groups and owning group get, whatever their
// own entries say; others are outside it. Read from an open file and from a path descriptor,
// as the archive's rights are read.
TEST(FileRights, TheAclMaskBoundsEveryEntryButOwnerAndOthers) {
    TempDir tmp;
    if (!HoldsAcls(tmp.path)) GTEST_SKIP() << "the file system holds no ACL here";
    constexpr uint32_t group = 65534;  // a named group
    const struct Case {
        const char* what;
        std::string acl;  // "" for none
        mode_t mode;      // without an ACL
        RightsBeyondOwner rights;
    } cases[] = {
        {"no ACL: the bits", "", 0654, {05, 04, 07, 07}},
        {"the mask cuts a named user",
         Acl({{1, 6, kAclNoId},
              {2, 6, kNamedUser},
              {4, 4, kAclNoId},
              {0x10, 4, kAclNoId},
              {0x20, 0, kAclNoId}}),
         0,
         {04, 00, 04, 07}},
        {"the mask cuts the owning group",
         Acl({{1, 6, kAclNoId},
              {2, 4, kNamedUser},
              {4, 6, kAclNoId},
              {0x10, 4, kAclNoId},
              {0x20, 4, kAclNoId}}),
         0,
         {04, 04, 04, 07}},
        {"the mask cuts a named group",
         Acl({{1, 6, kAclNoId},
              {4, 0, kAclNoId},
              {8, 7, group},
              {0x10, 5, kAclNoId},
              {0x20, 0, kAclNoId}}),
         0,
         {00, 00, 07, 05}},
        {"a mask that gives nothing",
         Acl({{1, 7, kAclNoId},
              {2, 7, kNamedUser},
              {4, 7, kAclNoId},
              {8, 7, group},
              {0x10, 0, kAclNoId},
              {0x20, 5, kAclNoId}}),
         0,
         {00, 05, 00, 00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = tmp.Write("raid.miz", "archive");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (!c.acl.empty()) {
            ASSERT_TRUE(SetAttribute(file, kAccessAcl, c.acl));
        }
        for (const int flags : {O_RDONLY, O_PATH}) {
            SCOPED_TRACE(flags == O_PATH ? "path descriptor" : "open for reading");
            const int fd = open(file.c_str(), flags | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            struct stat st;
            ASSERT_EQ(fstat(fd, &st), 0);
            const RightsBeyondOwner rights = RightsOf(fd, st);
            close(fd);
            EXPECT_EQ(rights.owningGroup, c.rights.owningGroup);
            EXPECT_EQ(rights.others, c.rights.others);
            EXPECT_EQ(rights.namedUsers, c.rights.namedUsers);
            EXPECT_EQ(rights.namedGroups, c.rights.namedGroups);
        }
        std::remove(file.c_str());
    }
}
