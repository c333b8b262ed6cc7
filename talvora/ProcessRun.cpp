#include "ProcessRun.h"

#include <unistd.h>

#include "Dialogs.h"
#include "FileUtils.h"
#include "Intake.h"
#include "RunLog.h"
#include "SevenZip.h"

const char* const kWorkFolderName = "tmp-overview-7z";

namespace {

void Log(TalvoraApp& app, std::string_view line) {
    app.scan.AddLog(line);
}
LogFn LogTo(TalvoraApp& app) {
    return [&app](std::string_view line) { app.scan.AddLog(line); };
}

// Back in the archive's folder as it was taken in, never by its name; the work folder in it
// goes next. A run gets this far only with that folder held; false when it did not return.
bool ReturnToArchiveFolder(const ArchivePlace& place) {
    return place.folder.Held() && fchdir(place.folder.Fd()) == 0;
}

// The run cannot go on: say so, give the controls back, keep the work folder for a look at
// what went wrong (the box says so, by its name now) and let go of it.
void StopRunWithError(TalvoraApp& app, const ArchivePlace& place, const std::string& what) {
    const std::string fileName = ExtractFileName(place.path);
    const std::string kept = app.workHold.FolderNow() + "/";
    if (app.lockControls) app.lockControls(false);
    ReturnToArchiveFolder(place);
    app.workHold.Reset();
    if (app.busyCursor) app.busyCursor(false);
    MessageDlg("Processing of '" + fileName + "' stopped with an error:\n" + what +
                   "\n\nThe extracted files are kept in '" + kept + "'.",
               TMsgDlgType::mtError);
}

}  // namespace

void ClearResults(TalvoraApp& app, bool keepTitles) {
    ScanState& s = app.scan;
    if (s.ui.lstAnalysis) {
        s.ui.lstAnalysis->Items().Clear();
        s.ui.lstAnalysis->SetItemIndex(-1);
    }
    s.missionLines.Clear();
    s.dictLines.Clear();
    s.csvLines.Clear();
    for (TMemo* memo : {s.ui.memMission, s.ui.memBlues, s.ui.memReds, s.ui.memNeutrals})
        if (memo) memo->Lines().Clear();
    // A run that stops before the scan names its mission must not leave the previous
    // mission's titles above its empty texts, where a save would write them.
    if (!keepTitles)
        for (TLabel* title : {s.ui.lblMizName, s.ui.lblDateTime, s.ui.lblTheatre})
            if (title) title->Caption = "";
    s.linkUnits.clear();
    s.totalUnits = 0;
}

ArchiveFileCheck LockCheckArchive(const ArchivePlace& place) {
    return CheckArchive(place);
}

bool TakesArchiveExtension(const TalvoraApp& app, const std::string& ext) {
    return ext == ".miz" || (app.acceptTrk && ext == ".trk");
}

std::string ExtractArchive(TalvoraApp& app, const ArchivePlace& place) {
    const std::string name = ExtractFileName(place.path);
    std::string result = "invalid";
    if (!TakesArchiveExtension(app, ArchiveExtension(place.path))) return result;

    // In the archive's folder as it was taken in, whatever its name leads to meanwhile, and
    // named as it is now; once taken, the hold names it.
    const std::string taken = place.NamedNow(FolderOf(place.path) + kWorkFolderName) + "/";
    std::vector<std::string> leftovers;
    if (!TakeWorkFolderLogged(place.folder.File(kWorkFolderName, taken), app.workHold, LogTo(app),
                              "Error: Working directory creation failure", &leftovers))
        return result;
    LogLeftoversRemoved(LogTo(app), app.workHold.FolderNow() + "/", std::move(leftovers));
    try {
        // Everything in the folder the run holds, never by its name, which another user may
        // make lead elsewhere meanwhile. A scratch copy: not worth a flush to disk. A copy
        // whose full path the system cannot take, 7-Zip could not open.
        if (!app.workHold.Takes(name))
            throw EInOutError("File name too long: '" + app.workHold.File(name).shown + "'");
        CopyFile(place.Archive(), app.workHold.File(name), false, false, false);
        if (fchdir(app.workHold.Fd()) != 0)
            throw EInOutError("Cannot change to folder '" + app.workHold.FolderNow() + "/'");
        app.archiveName = name;
        // Only the archive's own mission and dictionary are taken, by their full paths; an
        // archive in which such a path names more than one file is refused.
        const OwnEntriesRun own =
            ExtractOwnEntries(app.sevenZipExe, app.archiveName, {kMissionEntry, kDictionaryEntry},
                              app.workHold.Fd(), app.sevenZipArgs);
        const SevenZipRun& run = own.run;
        if (!own.ambiguous.empty()) {
            Log(app, "Ooops :( More than one '" + own.ambiguous + "' in zip archive ?? :(");
            result = "";
        } else if (!run.started) {
            Log(app, "Error CreateProcess : Could not start 7-Zip extract :(");
            Log(app, NotStartedReason(run));
        } else if (!run.exitKnown) {
            Log(app, ":( GetExitCodeProcess failure :(");
        } else if (run.exitCode != 0) {
            Log(app, "Ooops :( 7-Zip exit code = " + IntToStr(run.exitCode) + " :(");
            result = "";
        } else {
            result = IsPlainFile(app.workHold.Inside() + "mission") ? "mission" : "";
        }
    } catch (const std::exception&) {
        Log(app, ":( Unsolicited error during processing :(");
    }
    return result;
}

void ProcessArchive(TalvoraApp& app, const ArchivePlace& place) {
    if (app.running) {  // a run never starts inside another
        MessageBeep();
        return;
    }
    app.running = true;
    struct EndOfRun {
        bool& running;
        ~EndOfRun() { running = false; }
    } endOfRun{app.running};
    ScanState& s = app.scan;
    const std::string& path = place.path;
    if (app.busyCursor) app.busyCursor(true);
    ClearResults(app);
    const std::string fileName = ExtractFileName(path);
    if (app.setRepeatHint) app.setRepeatHint("Repeat archive '" + fileName + "'");

    const ArchiveFileCheck check = LockCheckArchive(place);
    const bool checked =
        check.kind == ArchiveFileCheck::Ready || check.kind == ArchiveFileCheck::DateOutOfRange;
    if (checked) {
        // Only the Descriptions window shows the date; a year the packed form cannot hold
        // is shown as it is.
        s.archiveDateTime = check.date;
    } else {
        // What the system cannot open (missing, a link it cannot follow or one put in its
        // place, a folder, a pipe, a socket, a device) is named with its reason; anything else
        // is taken as held by another program.
        const bool held = !ArchiveUnopenable(check);
        Log(app, "");
        Log(app, "*** Outch :( ***");
        Log(app, "");
        const std::string named = place.NamedNow(path);
        const std::string shown = "<" + named + ">";
        Log(app, held ? shown + " is open ???" : ArchiveCheckProblemQuoted(shown, check));
        Log(app, "");
        Log(app, held ? "-> Close archive and try again!" : "-> Check the name and try again!");
        Log(app, "");
        MessageBeep();
        // The log line may cut the reason short; the box shows it whole.
        const std::string box = UnopenableBox(named, check);
        if (!box.empty()) ShowMessage(box);
    }

    // An archive that failed the check is not extracted: the run is cancelled.
    app.missionFile = checked ? ExtractArchive(app, place) : "invalid";
    if (!ExtractionGoesOn(app.missionFile, LogTo(app))) {
        // Nothing was processed: the status bar must not keep an earlier run's " done".
        if (s.ui.barStatus)
            s.ui.barStatus->SimpleText = StoppedRunStatus(fileName, app.missionFile);
        if (app.workHold.Held()) {
            ReturnToArchiveFolder(place);  // out of the folder before it goes
            RemoveWorkFolder(app.workHold);
        }
    } else {
        if (s.ui.barStatus) s.ui.barStatus->SimpleText = "Processing '" + fileName + "' ...";
        if (app.lockControls) app.lockControls(true);
        try {
            LogRunHeader(LogTo(app), "Ruvadid Idorazov Eduzovuvi", app.versionText);
            Log(app, "Mission file : '" + fileName + "'");
            const std::string inside = app.workHold.Inside();
            s.missionLines.LoadFromFile(inside + app.missionFile);
            if (IsPlainFile(inside + "dictionary")) s.dictLines.LoadFromFile(inside + "dictionary");
            LogMissionFacts(LogTo(app), s.missionLines.Count(), place.NamedNow(FolderOf(path)),
                            GetCurrentDir());
            s.archivePath = place.NamedNow(path);  // the scan names the archive taken in
            if (app.scanMission)
                app.scanMission(app);
            else
                RunMissionScan(app);
        } catch (const std::exception& e) {
            StopRunWithError(app, place, e.what());
            return;
        } catch (...) {
            StopRunWithError(app, place, "an unknown error");
            return;
        }
        if (app.lockControls) app.lockControls(false);
        if (s.ui.barStatus) s.ui.barStatus->SimpleText += " done";
        ReturnToArchiveFolder(place);
        Log(app, "");
        RemoveWorkFolder(app.workHold);
        Log(app, "");
    }
    if (app.busyCursor) app.busyCursor(false);
}
