// Taking one archive in. Talvora and Quenwick both use ArchiveExtension, FolderOf,
// TakeDroppedFile (the routing of a drop: exactly one file goes on, anything else is a
// drop failure), DroppedArchive (whether that one file starts a run), RefuseDrop and
// RepeatArchive (the Repeat button).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchivePlace.h"
#include "FileUtils.h"

// The extension of the file-name part, dot included, lower-cased; "" when the file name
// has no dot (a dot in a folder name does not count).
std::string ArchiveExtension(std::string_view path);
// The path up to and including its last separator.
std::string FolderOf(std::string_view path);

// A drop of exactly one file yields its whole path; any other count yields nothing. A name
// that no file can have comes from the desktop as "": such a drop is single but unusable,
// to be refused as a drop of the wrong file is, without taking its name anywhere.
struct DroppedFile {
    bool single = false;
    std::string path;
    bool Usable() const { return single && !path.empty(); }
};
DroppedFile TakeDroppedFile(const std::vector<std::string>& files);

// The place of a single drop's archive, taken now, when the drop starts a run: its name is
// usable, accepted(its extension) holds and what is there by that name is a file the system
// can open (held by another program or not). Otherwise nothing, and problem says what the box adds
// to the refusal ("" when the name alone is wrong). A refused drop is taken nowhere: the archive
// Save and Repeat use stays the last one that started a run.
std::optional<ArchivePlace> DroppedArchive(const DroppedFile& drop,
                                           const std::function<bool(const std::string&)>& accepted,
                                           std::string& problem);
// Refuses a drop: beeps and shows text, with problem (DroppedArchive's) on a line of its own
// when there is one.
void RefuseDrop(const std::string& text, const std::string& problem);

// Repeats the last archive taken in, or logs that there is none.
void RepeatArchive(const ArchivePlace& place,
                   const std::function<void(const ArchivePlace&)>& process,
                   const std::function<void(std::string_view)>& log);

// path made absolute against the current folder; as it is when it cannot be.
std::string AbsolutePath(const std::string& path);

// The system cannot open the archive: it is not there, its name is a link that cannot be
// followed, a link was put in its place, or it is a folder, a named pipe, a socket or a device.
bool ArchiveUnopenable(const ArchiveFileCheck& check);
// The archive named is not there (deleted, or a name that was never a file): not to be
// reported as one another program holds open.
bool ArchiveMissing(const ArchiveFileCheck& check);
// What a run's box says of an archive that is there but cannot be opened (ArchiveCheckProblem),
// whose reason its log line may cut; "" for any other check, a missing archive among them,
// which the log names well enough.
std::string UnopenableBox(const std::string& path, const ArchiveFileCheck& check);
// What the check found wrong with the archive, with the system's reason where there is one:
// "'<path>' does not exist: No such file or directory", "The date of '<path>' is out of
// range (1980 to 2107)" and so on.
std::string ArchiveCheckProblem(const std::string& path, const ArchiveFileCheck& check);
// The same with the path already quoted as the caller shows it ("<path>", say).
std::string ArchiveCheckProblemQuoted(const std::string& quoted, const ArchiveFileCheck& check);
