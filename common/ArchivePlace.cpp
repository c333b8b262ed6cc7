#include "ArchivePlace.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "SysUtils.h"

FileAt ArchivePlace::Beside(const std::string& shownPath) const {
    if (!folder.Held())
        throw EInOutError("Cannot create file \"" + shownPath + "\". " +
                          SysErrorMessage(folder.Error()));
    return folder.File(ExtractFileName(shownPath), shownPath);
}

namespace {

// The permission bits of the file the archive's name leads to, read in the folder held for it,
// never through a link; none when no regular file is there.
std::optional<mode_t> FileRights(const ArchivePlace& place) {
    struct stat st;
    if (!place.fileFolder.Held() ||
        fstatat(place.fileFolder.Fd(), place.fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_mode & 07777;
}

// Holds the archive's folder and the folder of the file its name leads to.
void HoldFolders(ArchivePlace& place, const std::string& path) {
    if (!place.folder.Open(ExtractFilePath(path))) return;
    struct stat st;
    const std::string inHeld = "/proc/self/fd/" + std::to_string(place.folder.Fd()) + "/";
    char real[PATH_MAX];
    if (fstatat(place.folder.Fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode) && realpath((inHeld + place.name).c_str(), real)) {
        // The user chose a link: the file it leads to now is the archive from here on.
        place.filePath = real;
        place.fileName = ExtractFileName(place.filePath);
        place.fileFolder.Open(ExtractFilePath(place.filePath));
        return;
    }
    // The same folder, held a second time: never looked up by its name again.
    place.fileFolder.Open(inHeld);
    if (realpath(inHeld.c_str(), real)) place.filePath = std::string(real) + "/" + place.name;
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

mode_t ResultRights(const ArchivePlace& place) {
    const std::optional<mode_t> now = FileRights(place);
    if (!place.rights && !now) return 0;
    return place.rights.value_or(077) & now.value_or(077) & 077;
}
