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

}  // namespace

void TakeArchivePath(TalvoraApp& app, const std::string& path) {
    app.archivePath = path;
    app.missionPath = FolderOf(path);
    TakePlace(app.place, path);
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
    if (drop.Usable()) {
        TakeArchivePath(app, drop.path);
        const std::string ext = ArchiveExtension(app.archivePath);
        if (ext == ".miz" || (app.acceptTrk && ext == ".trk")) {
            ProcessArchive(app, app.archivePath);
            return;
        }
    }
    MessageBeep();
    ShowMessage("Uhm... No, please drop a DCS World .miz file!");
}

void OpenArchive(TalvoraApp& app, const std::optional<std::string>& chosen) {
    if (!chosen || RefusedDuringRun(app)) return;
    TakeArchivePath(app, *chosen);
    ProcessArchive(app, app.archivePath);
}

void RepeatLastArchive(TalvoraApp& app) {
    // The path stays as it is: the run's own refusal serves.
    RepeatArchive(
        app.archivePath, [&](const std::string& path) { ProcessArchive(app, path); },
        [&](std::string_view line) { app.scan.AddLog(line); });
}
