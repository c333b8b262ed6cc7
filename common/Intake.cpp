#include "Intake.h"

#include <cerrno>

#include "SysUtils.h"

std::string ArchiveExtension(std::string_view path) {
    return LowerCase(ExtractFileExt(ExtractFileName(path)));
}

std::string FolderOf(std::string_view path) {
    return ExtractFilePath(path);
}

DroppedFile TakeDroppedFile(const std::vector<std::string>& files) {
    if (files.size() != 1) return {};
    return {true, files.front()};
}

void RepeatArchive(const std::string& archivePath,
                   const std::function<void(const std::string&)>& process,
                   const std::function<void(std::string_view)>& log) {
    if (!archivePath.empty())
        process(archivePath);
    else
        log("Sorry, no .miz file to repeat :(");
}

bool ArchiveMissing(const ArchiveFileCheck& check) {
    return check.kind == ArchiveFileCheck::CannotOpen &&
           (check.error == ENOENT || check.error == ENOTDIR);
}

std::string ArchiveCheckProblem(const std::string& path, const ArchiveFileCheck& check) {
    const std::string quoted = "'" + path + "'";
    switch (check.kind) {
        case ArchiveFileCheck::Ready:
            break;
        case ArchiveFileCheck::CannotOpen:
            return (ArchiveMissing(check) ? quoted + " does not exist: "
                                          : "Cannot open " + quoted + ": ") +
                   SysErrorMessage(check.error);
        case ArchiveFileCheck::Held:
            return quoted + " is held open by another program";
        case ArchiveFileCheck::NotAFile:
            return quoted + " is not a file";
        case ArchiveFileCheck::DateOutOfRange:
            return "The date of " + quoted + " is out of range (1980 to 2107)" +
                   (check.error ? ": " + SysErrorMessage(check.error) : std::string());
    }
    return "";
}
