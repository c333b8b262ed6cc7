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
