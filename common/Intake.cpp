/*
 * Screens a dropped or repeated archive before a run and words what is wrong with it. A drop goes
 * from TakeDroppedFile, which counts the files, to DroppedArchive, which tests the name and
 * extension, takes the archive's place and refuses only what cannot be opened, leaving problem for
 * RefuseDrop to show. ArchiveUnopenable, ArchiveMissing and UnopenableBox sort a check by kind,
 * and ArchiveCheckProblemQuoted turns it into a message with the system's reason where an errno
 * was kept.
 */
#include "Intake.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "Dialogs.h"
#include "SysUtils.h"

std::string ArchiveExtension(std::string_view path) {
    return LowerCase(ExtractFileExt(ExtractFileName(path)));
}

std::string FolderOf(std::string_view path) {
    return ExtractFilePath(path);
}

DroppedFile TakeDroppedFile(const std::vector<std::string>& files) {
    // Zero files or two and more both give single false; one file with an empty path is single but
    // not Usable.
    if (files.size() != 1) return {};
    return {true, files.front()};
}

std::optional<ArchivePlace> DroppedArchive(const DroppedFile& drop,
                                           const std::function<bool(const std::string&)>& accepted,
                                           std::string& problem) {
    problem.clear();
    // The name and extension are tested before anything on disk is touched, so such a refusal
    // leaves problem empty.
    if (!drop.Usable() || !accepted(ArchiveExtension(drop.path))) return std::nullopt;
    // The place is built inside the optional so TakePlace fills the object that is returned.
    std::optional<ArchivePlace> place(std::in_place);
    TakePlace(*place, drop.path);
    // Nothing to run on: its name must not become the one results are saved under. An
    // archive another program holds, or anything else that opens, goes on to the run, which
    // says why not.
    const ArchiveFileCheck check = CheckArchive(*place);
    // A check of Held or DateOutOfRange is not unopenable, so that archive still starts the run.
    if (ArchiveUnopenable(check)) {
        problem = ArchiveCheckProblem(drop.path, check);
        return std::nullopt;
    }
    return place;
}

void RefuseDrop(const std::string& text, const std::string& problem) {
    MessageBeep();
    ShowMessage(problem.empty() ? text : text + "\n" + problem);
}

void RepeatArchive(const ArchivePlace& place,
                   const std::function<void(const ArchivePlace&)>& process,
                   const std::function<void(std::string_view)>& log) {
    if (!place.Empty())
        process(place);
    else
        log("Sorry, no .miz file to repeat :(");
}

std::string AbsolutePath(const std::string& path) {
    // Empty and already absolute paths come back unchanged, as does any path the library fails to
    // resolve.
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.string();
}

bool ArchiveUnopenable(const ArchiveFileCheck& check) {
    return check.kind == ArchiveFileCheck::CannotOpen ||
           check.kind == ArchiveFileCheck::LinkInItsPlace ||
           check.kind == ArchiveFileCheck::NotAFile;
}

std::string UnopenableBox(const std::string& path, const ArchiveFileCheck& check) {
    // A missing archive gives "" even though it is unopenable.
    return ArchiveUnopenable(check) && !ArchiveMissing(check) ? ArchiveCheckProblem(path, check)
                                                              : "";
}

bool ArchiveMissing(const ArchiveFileCheck& check) {
    // ENOTDIR counts as missing: some folder part of the path is not a folder, so no file by that
    // name exists.
    return check.kind == ArchiveFileCheck::CannotOpen &&
           (check.error == ENOENT || check.error == ENOTDIR);
}

namespace {

std::string NotAFileReason(mode_t type) {
    switch (type) {
        case S_IFIFO:
            return "Is a named pipe";
        case S_IFSOCK:
            return "Is a socket";
        case S_IFCHR:
        case S_IFBLK:
            return "Is a device";
    }
    return "Is not a regular file";
}

}  // namespace

std::string ArchiveCheckProblem(const std::string& path, const ArchiveFileCheck& check) {
    return ArchiveCheckProblemQuoted("'" + path + "'", check);
}

std::string ArchiveCheckProblemQuoted(const std::string& quoted, const ArchiveFileCheck& check) {
    switch (check.kind) {
        case ArchiveFileCheck::Ready:
            // Ready falls through to the final return and yields "".
            break;
        case ArchiveFileCheck::CannotOpen:
            return (ArchiveMissing(check) ? quoted + " does not exist: "
                                          : "Cannot open " + quoted + ": ") +
                   SysErrorMessage(check.error);
        case ArchiveFileCheck::LinkInItsPlace:
            // Not the system's "Too many levels of symbolic links": no loop, but a link
            // where the file was.
            return "Cannot open " + quoted +
                   ": a link was put in the archive's place since it was chosen";
        case ArchiveFileCheck::Held:
            return quoted + " is held open by another program";
        case ArchiveFileCheck::NotAFile:
            // Worded as the system words a folder: "Is a directory".
            return "Cannot open " + quoted + ": " + NotAFileReason(check.type);
        case ArchiveFileCheck::DateOutOfRange:
            // The system's reason is appended only when the check kept a nonzero error.
            return "The date of " + quoted + " is out of range (1980 to 2107)" +
                   (check.error ? ": " + SysErrorMessage(check.error) : std::string());
    }
    return "";
}
