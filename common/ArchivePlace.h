// Where an archive taken in stands. Its path is resolved once, when it is taken in: the folder
// it names is opened and held, and so is the folder of the file the name leads to where the
// name is a link. Everything later (the work folder, the archive's reads and its replacement,
// the backup and every saved result) acts through those folders, so another user who renames
// a folder or puts a link in its place meanwhile redirects nothing.
#pragma once

#include <optional>
#include <string>

#include "FileUtils.h"

struct ArchivePlace {
    std::string path;       // as taken in
    FolderHold folder;      // the folder path names
    std::string name;       // path's file name
    FolderHold fileFolder;  // the folder of the file the name leads to
    std::string fileName;
    std::string filePath;               // that file's full path, as messages show it
    std::optional<RightsLimit> rights;  // what a result may give when that file was taken in

    // Nothing taken in yet.
    bool Empty() const { return path.empty(); }
    // shownPath, a path in path's folder as the user knows it, as that file is named now: in
    // the held folder under its current name (see FolderHold::PathNow), so that no message
    // names a file in a folder put in its place meanwhile.
    std::string NamedNow(const std::string& shownPath) const {
        return folder.PathNow(ExtractFilePath(shownPath)) + ExtractFileName(shownPath);
    }
    // The archive file itself, never through a link, named where it is now.
    FileAt Archive() const {
        return fileFolder.File(fileName, fileFolder.PathNow(ExtractFilePath(filePath)) + fileName);
    }
    // A file that goes beside path, in its held folder; shownPath is its full path. Raises
    // EInOutError naming it when the folder could not be opened.
    FileAt Beside(const std::string& shownPath) const;
};

// Resolves path now and holds its folders; what cannot be opened stays unheld, and the steps
// that need it fail with the system's reason.
void TakePlace(ArchivePlace& place, const std::string& path);
// CheckArchiveFile on the archive file, or its folder's failure to open.
ArchiveFileCheck CheckArchive(const ArchivePlace& place);

// True when target, a file beside path, is the archive itself (the chosen name, or the file it
// leads to by any name), which no result may replace.
bool IsArchiveItself(const ArchivePlace& place, const std::string& target);
// The rights a result saved beside the archive may give its group and others: no one may read
// it who may not read the archive, as it was taken in and as it stands now, so neither a later
// change nor a file put in its place widens them. Its group gets the archive's group rights
// only where it is the archive's group both times; any other group, and others, only what
// everyone but the archive's owner may do with it. None when the archive's rights are not known.
RightsLimit ResultRights(const ArchivePlace& place);
