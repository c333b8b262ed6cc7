// The rights of the files saved beside an archive, for both programs' tests: no one may read a
// result who may not read the archive.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AclBytes.h"

// While alive, new files get mask as the process's mask; the old one comes back at the end.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : saved_(umask(mask)) {}
    ~UmaskGuard() { umask(saved_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t saved_;
};

// A new result file gets the bits the mask allows, less those the archive gives no one else.
struct ResultRightsCase {
    mode_t mask, archive, saved;
};
inline const ResultRightsCase kResultRightsCases[] = {
    {022, 0600, 0600},  // a private archive: private results
    {022, 0640, 0640}, {022, 0644, 0644},
    {022, 0604, 0604}, {022, 0666, 0644},  // the mask still takes the write bits
    {022, 0400, 0600},                     // the owner's own rights are not the archive's to narrow
    {022, 0711, 0600},                     // running is no right to read
    {002, 0660, 0660}, {002, 0666, 0664},
    {002, 0604, 0604}, {077, 0644, 0600},
};

inline std::string ResultRightsTrace(const ResultRightsCase& c) {
    char text[64];
    snprintf(text, sizeof text, "umask %03o, archive %04o", c.mask, c.archive);
    return text;
}

// The permission bits of the file the path names, a link itself; -1 when there is none.
inline int ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The user a test's ACLs name: nobody.
constexpr uint32_t kNamedUser = 65534;

// A group new files of the process do not get, which it may give its files: any for root,
// else one of the user's supplementary groups; none when the user has none.
inline std::optional<gid_t> AnotherGroup() {
    if (geteuid() == 0) return getegid() == 65534 ? 65533 : 65534;
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != getegid()) return groups[i];
    return std::nullopt;
}

// True when the file system of folder holds access ACLs.
inline bool HoldsAcls(const std::string& folder) {
    const std::string probe = folder + "/.acl-probe";
    std::ofstream(probe) << "probe";
    const bool held = SetAttribute(probe, "system.posix_acl_access",
                                   Acl({{1, 6, kAclNoId},
                                        {2, 4, kNamedUser},
                                        {4, 0, kAclNoId},
                                        {0x10, 4, kAclNoId},
                                        {0x20, 0, kAclNoId}}));
    std::filesystem::remove(probe);
    return held;
}

// A result's group and others get the archive's group rights only where the result's group is
// the archive's, the owning group's rights are its own ACL entry's, a named user denied what
// others get makes the results private, and a folder's default ACL gives a result no one.
struct ResultSharingCase {
    const char* what;
    enum Need { Nothing, Acls, AnotherGroup } need;
    // The archive (mode 0600, the process's group) stands alone in folder; before intake.
    std::function<void(const std::string& folder, const std::string& archive)> arrange;
    std::function<void(const std::string& archive)> meanwhile;  // between intake and save
    mode_t saved;
};

inline const std::vector<ResultSharingCase>& ResultSharingCases() {
    using C = ResultSharingCase;
    auto another = [] { return *AnotherGroup(); };
    // A team folder: its new files take its group, another than the archive's.
    auto teamFolder = [another](mode_t mode, bool teamsArchive) {
        return [=](const std::string& folder, const std::string& archive) {
            EXPECT_EQ(chown(folder.c_str(), static_cast<uid_t>(-1), another()), 0);
            EXPECT_EQ(chmod(folder.c_str(), 02775), 0);
            if (teamsArchive) {
                EXPECT_EQ(chown(archive.c_str(), static_cast<uid_t>(-1), another()), 0);
            }
            EXPECT_EQ(chmod(archive.c_str(), mode), 0);
        };
    };
    auto acl = [](std::string bytes) {
        return [=](const std::string&, const std::string& archive) {
            EXPECT_TRUE(SetAttribute(archive, "system.posix_acl_access", bytes));
        };
    };
    auto mode = [](mode_t bits) {
        return [=](const std::string&, const std::string& archive) {
            EXPECT_EQ(chmod(archive.c_str(), bits), 0);
        };
    };
    auto nothing = [](const std::string&) {};
    static const std::vector<C> cases = {
        {"a group-readable archive in another group's team folder", C::AnotherGroup,
         teamFolder(0640, false), nothing, 0600},
        {"an archive all may read in that team folder", C::AnotherGroup, teamFolder(0644, false),
         nothing, 0644},
        {"an archive its group may not read in that team folder", C::AnotherGroup,
         teamFolder(0604, false), nothing, 0600},
        {"the team's own archive in its folder", C::AnotherGroup, teamFolder(0640, true), nothing,
         0640},
        {"a private archive whose ACL lets one user read", C::Acls,
         acl(Acl({{1, 6, kAclNoId},
                  {2, 4, kNamedUser},
                  {4, 0, kAclNoId},
                  {0x10, 4, kAclNoId},
                  {0x20, 0, kAclNoId}})),
         nothing, 0600},
        {"an ACL that lets the group and one user read", C::Acls,
         acl(Acl({{1, 6, kAclNoId},
                  {2, 4, kNamedUser},
                  {4, 4, kAclNoId},
                  {0x10, 4, kAclNoId},
                  {0x20, 0, kAclNoId}})),
         nothing, 0640},
        {"an ACL that denies one user what all others get", C::Acls,
         acl(Acl({{1, 6, kAclNoId},
                  {2, 0, kNamedUser},
                  {4, 4, kAclNoId},
                  {0x10, 4, kAclNoId},
                  {0x20, 4, kAclNoId}})),
         nothing, 0600},
        {"a folder whose default ACL gives another user all", C::Acls,
         [](const std::string& folder, const std::string& archive) {
             EXPECT_EQ(chmod(archive.c_str(), 0640), 0);
             EXPECT_TRUE(SetAttribute(folder, "system.posix_acl_default",
                                      Acl({{1, 7, kAclNoId},
                                           {2, 7, kNamedUser},
                                           {4, 5, kAclNoId},
                                           {0x10, 7, kAclNoId},
                                           {0x20, 0, kAclNoId}})));
         },
         nothing, 0640},
        {"the archive's group changed after it was taken in", C::AnotherGroup, mode(0640),
         [another](const std::string& archive) {
             EXPECT_EQ(chown(archive.c_str(), static_cast<uid_t>(-1), another()), 0);
         },
         0600},
        {"a group-readable archive", C::Nothing, mode(0640), nothing, 0640},
    };
    return cases;
}

// One program's save: take takes the archive in, save saves its results, results names them.
struct ResultSave {
    std::function<void(const std::string&archive)> take, save;
    std::function<std::vector<std::string>(const std::string& archive)> results;
};

// Runs every sharing case in a folder of its own below parent, archiveName in it; the cases
// that cannot be arranged here, with the reason, or "" when all ran.
inline std::string CheckResultSharing(const std::string& parent, const std::string& archiveName,
                                      const ResultSave& program) {
    UmaskGuard mask(022);
    std::filesystem::create_directories(parent);
    const bool acls = HoldsAcls(parent);
    const bool group = AnotherGroup().has_value();
    std::string notRun;
    int number = 0;
    for (const ResultSharingCase& c : ResultSharingCases()) {
        SCOPED_TRACE(c.what);
        if ((c.need == ResultSharingCase::Acls && !acls) ||
            (c.need == ResultSharingCase::AnotherGroup && !group)) {
            notRun += std::string(notRun.empty() ? "" : "; ") + c.what +
                      (c.need == ResultSharingCase::Acls
                           ? ": the file system holds no ACL here"
                           : ": needs a second group, as root or a user with a supplementary one");
            continue;
        }
        const std::string folder = parent + "/sharing-" + std::to_string(++number);
        std::filesystem::create_directories(folder);
        const std::string archive = folder + "/" + archiveName;
        std::ofstream(archive) << "archive";
        chmod(archive.c_str(), 0600);
        c.arrange(folder, archive);
        program.take(archive);
        c.meanwhile(archive);
        program.save(archive);
        for (const std::string& result : program.results(archive)) {
            EXPECT_EQ(ModeOf(result), static_cast<int>(c.saved)) << result;
            EXPECT_EQ(Attribute(result, "system.posix_acl_access"), "-") << result;
        }
    }
    return notRun;
}
