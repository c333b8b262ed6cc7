#include "ArchivePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "FileNames.h"
#include "LinkResolve.h"
#include "SysUtils.h"

FileAt ArchivePlace::Beside(const std::string& shownPath) const {
    if (!folder.Held())
        throw EInOutError("Cannot create file \"" + shownPath + "\". " +
                          SysErrorMessage(folder.Error()));
    return folder.File(ExtractFileName(shownPath), shownPath);
}

namespace {

// What a result may give beside the file the archive's name leads to, read in the folder held
// for it, never through a link; none when no regular file is there.
std::optional<RightsLimit> FileRights(const ArchivePlace& place) {
    if (!place.fileFolder.Held()) return std::nullopt;
    const int fd =
        openat(place.fileFolder.Fd(), place.fileName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::optional<RightsBeyondOwner> rights;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) rights = RightsOf(fd, st);
    close(fd);
    if (!rights) return std::nullopt;
    // A user the ACL names gets that entry alone, whatever groups they are in, and a member of
    // a group it names only what the groups give; no result may give them more. The archive's
    // owner is left out: it may always give itself the right to read.
    const mode_t inGroup = rights->owningGroup & rights->namedUsers;
    const mode_t others = rights->others & rights->namedUsers & rights->namedGroups;
    // In another group the archive's group members are among the result's group or others.
    const mode_t everyone = others & rights->owningGroup;
    return RightsLimit{inGroup << 3 | others, st.st_gid, everyone << 3 | everyone};
}

// What both limits allow: the group rights only where both name the same group.
RightsLimit Both(const RightsLimit& a, const RightsLimit& b) {
    const mode_t elsewhere = a.inAnotherGroup & b.inAnotherGroup;
    if (a.group != b.group) return {elsewhere, std::nullopt, elsewhere};
    return {a.allowed & b.allowed, a.group, elsewhere};
}

// The real path of a held folder, for messages only; "" when the system cannot tell it.
std::string HeldFolderPath(const FolderHold& folder) {
    char real[PATH_MAX];
    const std::string held = "/proc/self/fd/" + std::to_string(folder.Fd());
    return realpath(held.c_str(), real) ? real : "";
}

// Holds the archive's folder and the folder of the file its name leads to.
void HoldFolders(ArchivePlace& place, const std::string& path) {
    if (!place.folder.Open(ExtractFilePath(path))) return;
    struct stat st;
    if (fstatat(place.folder.Fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
        // The user chose a link: the file it leads to now is the archive from here on. Its
        // folder is reached step by step from the held one, so no folder renamed or swapped
        // for a link on the way meanwhile can put another in its place.
        LinkEnd end = FollowLinks(place.folder.Fd(), place.name);
        place.fileFolder = std::move(end.folder);
        if (!place.fileFolder.Held()) return;
        place.fileName = end.name;
        const std::string real = HeldFolderPath(place.fileFolder);
        if (!real.empty()) place.filePath = IncludeTrailingPathDelimiter(real) + place.fileName;
        return;
    }
    // The same folder, held a second time: never looked up by its name again.
    place.fileFolder.Open("/proc/self/fd/" + std::to_string(place.folder.Fd()) + "/");
    const std::string real = HeldFolderPath(place.folder);
    if (!real.empty()) place.filePath = IncludeTrailingPathDelimiter(real) + place.name;
}

}  // namespace

void TakePlace(ArchivePlace& place, const std::string& path) {
    place.path = path;
    place.name = ExtractFileName(path);
    place.fileFolder.Reset();
    place.fileName = place.name;
    place.filePath = path;
    HoldFolders(place, path);
    place.rights = FileRights(place);
}

ArchiveFileCheck CheckArchive(const ArchivePlace& place) {
    if (!place.folder.Held() || !place.fileFolder.Held()) {
        ArchiveFileCheck check;
        check.error = place.folder.Held() ? place.fileFolder.Error() : place.folder.Error();
        return check;
    }
    return CheckArchiveFile(place.Archive());
}

bool IsArchiveItself(const ArchivePlace& place, const std::string& target) {
    const std::string name = ExtractFileName(target);
    if (name == place.name) return true;
    // Any name that leads to the archive file: a hard link, or a link to it.
    struct stat a, b;
    return fstatat(place.folder.Fd(), name.c_str(), &a, 0) == 0 &&
           fstatat(place.fileFolder.Fd(), place.fileName.c_str(), &b, 0) == 0 && SameFile(a, b);
}

RightsLimit ResultRights(const ArchivePlace& place) {
    const std::optional<RightsLimit> now = FileRights(place);
    if (place.rights && now) return Both(*place.rights, *now);
    if (place.rights || now) return place.rights ? *place.rights : *now;
    return {0, std::nullopt, 0};
}
