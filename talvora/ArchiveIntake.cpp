#include "ArchiveIntake.h"

#include "Dialogs.h"
#include "Intake.h"
#include "ProcessRun.h"

namespace {

// A drop reaches the window also while a box of the run is open; a second run must not
// start inside the first, which still holds its work folder and results.
bool RefusedDuringRun(const TalvoraApp& app) {
    if (!app.running) return false;
    MessageBeep();
    return true;
}

// The archive a drop would run on; nothing when it starts no run, problem then saying what
// the box adds.
std::optional<ArchivePlace> DropsArchive(const TalvoraApp& app, const DroppedFile& drop,
                                         std::string& problem) {
    return DroppedArchive(
        drop, [&](const std::string& ext) { return TakesArchiveExtension(app, ext); }, problem);
}

}  // namespace

void TakeArchive(TalvoraApp& app, ArchivePlace place) {
    app.archivePath = place.path;
    app.missionPath = FolderOf(place.path);
    app.place = std::move(place);
}

void TakeArchivePath(TalvoraApp& app, const std::string& path) {
    ArchivePlace place;
    TakePlace(place, path);
    TakeArchive(app, std::move(place));
}

void DropFiles(TalvoraApp& app, const std::vector<std::string>& files) {
    if (RefusedDuringRun(app)) return;
    DroppedFile drop = TakeDroppedFile(files);
    if (!drop.single) {
        MessageBeep();
        ShowMessage("Naah... Only one DCS World .miz file at a time please!");
        if (app.scan.ui.barStatus)
            app.scan.ui.barStatus->SimpleText = "Drop failure! Only one .miz file please!";
        return;
    }
    std::string problem;
    std::optional<ArchivePlace> place = DropsArchive(app, drop, problem);
    if (!place) {
        RefuseDrop("Uhm... No, please drop a DCS World .miz file!", problem);
        return;
    }
    TakeArchive(app, std::move(*place));
    ProcessArchive(app, app.place);
}

bool DropStartsRun(const TalvoraApp& app, const std::vector<std::string>& files) {
    std::string problem;
    return !app.running && DropsArchive(app, TakeDroppedFile(files), problem).has_value();
}

void OpenArchive(TalvoraApp& app, const std::optional<std::string>& chosen) {
    if (!chosen || RefusedDuringRun(app)) return;
    TakeArchivePath(app, *chosen);
    ProcessArchive(app, app.place);
}

void RepeatLastArchive(TalvoraApp& app) {
    // The path stays as it is: the run's own refusal serves.
    RepeatArchive(
        app.place, [&](const ArchivePlace& place) { ProcessArchive(app, place); },
        [&](std::string_view line) { app.scan.AddLog(line); });
}
