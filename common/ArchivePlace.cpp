#include "ArchivePlace.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "SysUtils.h"

FileAt ArchivePlace::Beside(const std::string& shownPath) const {
    if (!folder.Held())
        throw EInOutError("Cannot create file \"" + shownPath + "\". " +
                          SysErrorMessage(folder.Error()));
    return folder.File(ExtractFileName(shownPath), shownPath);
}

void TakePlace(ArchivePlace& place, const std::string& path) {
    place.path = path;
    place.name = ExtractFileName(path);
    place.fileFolder.Reset();
    place.fileName = place.name;
    place.filePath = path;
    place.rightsKnown = false;
    if (!place.folder.Open(ExtractFilePath(path))) return;
    struct stat st;
    const std::string inHeld = "/proc/self/fd/" + std::to_string(place.folder.Fd()) + "/";
    char real[PATH_MAX];
    const bool found =
        fstatat(place.folder.Fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (found && S_ISLNK(st.st_mode) && realpath((inHeld + place.name).c_str(), real)) {
        // The user chose a link: the file it leads to now is the archive from here on.
        place.filePath = real;
        place.fileName = ExtractFileName(place.filePath);
        if (place.fileFolder.Open(ExtractFilePath(place.filePath)) &&
            fstatat(place.fileFolder.Fd(), place.fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            place.rightsKnown = true;
            place.rights = st.st_mode & 07777;
        }
        return;
    }
    if (found && !S_ISLNK(st.st_mode)) {
        place.rightsKnown = true;
        place.rights = st.st_mode & 07777;
    }
    // The same folder, held a second time: never looked up by its name again.
    place.fileFolder.Open(inHeld);
    if (realpath(inHeld.c_str(), real)) place.filePath = std::string(real) + "/" + place.name;
}

ArchivePlace& PlaceFor(ArchivePlace& place, const std::string& path) {
    if (!place.Holds(path)) TakePlace(place, path);
    return place;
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
           fstatat(place.fileFolder.Fd(), place.fileName.c_str(), &b, 0) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

mode_t ResultRights(const ArchivePlace& place) {
    bool known = place.rightsKnown;
    mode_t rights = place.rightsKnown ? place.rights & 077 : 077;
    struct stat st;
    if (place.fileFolder.Held() &&
        fstatat(place.fileFolder.Fd(), place.fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
        known = true;
        rights &= st.st_mode & 077;
    }
    return known ? rights : 0;
}
