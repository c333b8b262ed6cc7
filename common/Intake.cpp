#include "Intake.h"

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
