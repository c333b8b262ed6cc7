// Intake, the processing run and the extraction.
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>

#include "AboutNVG.h"
#include "Dialogs.h"
#include "FileUtils.h"
#include "Forms.h"
#include "Intake.h"
#include "MainNVG.h"
#include "ReqMods.h"
#include "RunLog.h"
#include "SevenZip.h"
#include "SysUtils.h"

const char* const kNvgWorkFolderName = "tmp-nvg-7z";

namespace {

// Marks the run under way; a close asked for meanwhile happens once it is over.
class RunGuard {
  public:
    explicit RunGuard(TfrmMainNVG& w) : w_(w), exceptions_(std::uncaught_exceptions()) {
        w_.running = true;
    }
    ~RunGuard() {
        w_.running = false;
        // A run that ended in an error leaves the window open; the user may close again.
        if (std::uncaught_exceptions() > exceptions_) w_.closeRequested = false;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

  private:
    TfrmMainNVG& w_;
    int exceptions_;
};

void LogSelection(TfrmMainNVG& w) {
    static const char* const kNames[nvgModuleCount] = {" - Hornets", " - Vipers",   " - Harriers",
                                                       " - Eagles",  " - Mirages",  " - Hinds",
                                                       " - Apaches", " - Skyhawks", " - Phantoms"};
    if (AllModulesChecked(w)) {
        AddLog(w, " - All modules");
    } else if (NoModuleChecked(w)) {
        AddLog(w, " - None");
    } else {
        for (int m = 0; m < nvgModuleCount; ++m)
            if (w.modules[static_cast<size_t>(m)]->Checked()) AddLog(w, kNames[m]);
    }
    AddLog(w, "");
}

LogFn LogTo(TfrmMainNVG& w) {
    return [&w](std::string_view line) { AddLog(w, std::string(line)); };
}

// The archive a drop would run on; nothing when it starts no run, problem then saying what
// the box adds.
std::optional<ArchivePlace> DropsArchive(const DroppedFile& drop, std::string& problem) {
    return DroppedArchive(
        drop, [](const std::string& ext) { return ext == ".miz"; }, problem);
}

}  // namespace

void btnClearClick(TfrmMainNVG& w) {
    w.missionLines = MissionText{};
    w.outputLines.clear();
    w.lstChanges.Items().Clear();
    w.lstChanges.SetItemIndex(-1);
    if (frmReqMods) frmReqMods->chkReqMods.Clear();
}

void WMDropFiles(TfrmMainNVG& w, const std::vector<std::string>& files) {
    if (w.running) {  // one run at a time
        MessageBeep();
        return;
    }
    DroppedFile dropped = TakeDroppedFile(files);
    if (!dropped.single) {
        w.barStatus.SimpleText = "Drop failure! Select one 'mission' file!";
        return;
    }
    std::string problem;
    std::optional<ArchivePlace> place = DropsArchive(dropped, problem);
    if (!place) {
        RefuseDrop("Uhm... No, a DCS World .miz file please!", problem);
        return;
    }
    TakeArchive(w, std::move(*place));
    w.dlgOpenMission.InitialDir = w.missionPath;
    ProcessArchive(w, w.place);
}

bool DropStartsRun(const TfrmMainNVG& w, const std::vector<std::string>& files) {
    std::string problem;
    return !w.running && DropsArchive(TakeDroppedFile(files), problem).has_value();
}

void btnOpenClick(TfrmMainNVG& w) {
    TFormRun run(w);  // drops meanwhile only beep, as during a drop's run
    if (w.running || !w.dlgOpenMission.Execute()) return;
    ArchivePlace place;
    TakePlace(place, w.dlgOpenMission.FileName);
    TakeArchive(w, std::move(place));
    ProcessArchive(w, w.place);
}

void TakeArchive(TfrmMainNVG& w, ArchivePlace place) {
    w.archivePath = place.path;
    w.missionPath = FolderOf(place.path);
    w.place = std::move(place);
}

void btnRepeatClick(TfrmMainNVG& w) {
    TFormRun run(w);
    if (w.running) {
        MessageBeep();
        return;
    }
    RepeatArchive(
        w.place, [&](const ArchivePlace& place) { ProcessArchive(w, place); }, LogTo(w));
}

std::string ExtractArchive(TfrmMainNVG& w, const ArchivePlace& place) {
    const std::string name = ExtractFileName(place.path);
    std::string result = "invalid";
    w.missionExtracted = false;
    w.keepWorkFolder = false;
    if (ArchiveExtension(place.path) != ".miz") return result;

    // Everything in the archive's own folder, held since its intake, and named as it is now;
    // the process's current folder is never changed.
    const std::string path = place.NamedNow(AbsolutePath(place.path));
    // One the system cannot open (missing, a link it cannot follow or one put in its place, a
    // folder, a pipe, a socket, a device) is named with its reason, in a box too where the line
    // may cut it short.
    const ArchiveFileCheck check = CheckArchive(place);
    if (ArchiveUnopenable(check)) {
        AddLog(w, "Ooops :( " + ArchiveCheckProblem(path, check) + " :(");
        const std::string box = UnopenableBox(path, check);
        if (!box.empty()) {
            MessageBeep();
            ShowMessage(box);
        }
        return result;
    }
    // Named as the archive's folder is now until taken; the hold names it from then on.
    const std::string taken = FolderOf(path) + kNvgWorkFolderName + "/";
    std::vector<std::string> leftovers;
    if (!TakeWorkFolderLogged(place.folder.File(kNvgWorkFolderName, taken), w.workHold, LogTo(w),
                              "*** Error: Working directory creation failure", &leftovers))
        return result;
    const std::string workFolder = w.workHold.FolderNow() + "/";
    const auto kept = std::find(leftovers.begin(), leftovers.end(), "mission");
    if (kept != leftovers.end()) {
        AddLog(w,
               " - the changed 'mission' an earlier run kept in '" + workFolder + "' is removed");
        leftovers.erase(kept);
    }
    LogLeftoversRemoved(LogTo(w), workFolder, std::move(leftovers));
    try {
        // The archive file (a link the user chose resolved at intake) is read now and replaced
        // at the end, and only while it is still in the state recorded here.
        w.archiveStamp = StampOf(place.Archive());
        // Everything in the folder the run holds, never by its name, which another user may
        // make lead elsewhere meanwhile. A copy whose full path the system cannot take, 7-Zip
        // could not open.
        if (!w.workHold.Takes(name))
            throw EInOutError("File name too long: '" + w.workHold.File(name).shown + "'");
        const FileAt copy = w.workHold.File(name);
        CopyFile(place.Archive(), copy, false, false, false);  // scratch: no flush to disk
        // The copy is ours to update, whatever protection the archive has.
        struct stat st;
        if (fstatat(copy.dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            fchmodat(copy.dir, name.c_str(), (st.st_mode & 07777) | S_IWUSR, 0);
        w.archiveName = name;
        const FileStamp before = StampOf(copy);
        // Only the archive's own mission is taken, by its full path; an archive in which
        // that path names more than one file is refused.
        const OwnEntriesRun own = ExtractOwnEntries(w.sevenZipExe, w.archiveName, {kMissionEntry},
                                                    w.workHold.Fd(), w.sevenZipArgs);
        const SevenZipRun& run = own.run;
        if (!own.ambiguous.empty()) {
            AddLog(w, "Ooops :( More than one '" + own.ambiguous + "' in zip archive ?? :(");
            return "failure";
        }
        if (!run.started) {
            AddLog(w, "*** Error CreateProcess : could not start 7_zip archiving :(");
            AddLog(w, NotStartedReason(run));
            return result;
        }
        if (!run.exitKnown) {
            AddLog(w, "*** Error: GetExitCodeProcess failure :(");
            return result;
        }
        if (run.exitCode != 0) {
            AddLog(w, "Ooops :( 7-Zip exit code = " + IntToStr(run.exitCode) + " :(");
            result = "failure";
        } else if (!(StampOf(copy) == before)) {
            // An entry named like the archive took the place of its copy; packing into it
            // would put a different archive in the user's place.
            AddLog(w, "Ooops :( The archive holds an entry named '" + name + "' :(");
            result = "failure";
        } else if (IsPlainFile(w.workHold.Inside() + "mission")) {
            w.workCopyStamp = before;
            w.archiveEntries = own.listed;
            w.missionExtracted = true;
            result = "mission";
        } else {
            AddLog(w, "Ooops :( No 'mission' file in zip archive ?? :(");
            result = "failure";
        }
    } catch (const std::exception&) {
        AddLog(w, ":( Unsolicited error during processing :(");
    }
    return result;
}

static void RunOnce(TfrmMainNVG& w, const ArchivePlace& place) {
    const std::string& path = place.path;
    Screen->SetCursor(TCursor::crHourGlass);
    btnClearClick(w);
    w.missionFile = ExtractArchive(w, place);

    if (!ExtractionGoesOn(w.missionFile, LogTo(w))) {
        // Nothing was processed: the status bar must not keep an earlier run's " done".
        w.barStatus.SimpleText = StoppedRunStatus(ExtractFileName(path), w.missionFile);
        RemoveWorkFolder(w.workHold);
    } else {
        const std::string absolute = AbsolutePath(path);
        SetRunControlsEnabled(w, false);
        w.barStatus.SimpleText = "Processing '" + ExtractFileName(path) + "' ...";

        LogRunHeader(LogTo(w), "DCS: Duzazu Zidar Azodararoduz", AboutVersionCaption());
        AddLog(w, "");
        AddLog(w, "Mission file : '" + ExtractFileName(path) + "'");

        w.missionLines = LoadMissionText(w.workHold.Inside() + w.missionFile);
        LogMissionFacts(LogTo(w), w.missionLines.Count(), FolderOf(place.NamedNow(absolute)),
                        w.workHold.FolderNow());

        AddLog(w, w.chkEnableNVG.Checked() ? "Apply Night Operation" : "Apply Day Operation");
        AddLog(w, "to");
        LogSelection(w);

        if (NoModuleChecked(w)) {
            AddLog(w, "Ooops, nothing to toggle?!");
            AddLog(w, "");
        } else if (w.missionLines.Count() == 0 ||
                   !StartsStr("mission = ", w.missionLines.Strings(0))) {
            ShowMessage("Ooops, not a proper mission file??\nPlease verify and try again!");
        } else {
            NvgPassHooks hooks;
            hooks.addLog = [&](const std::string& line) { AddLog(w, line); };
            hooks.showCounts = [&](int lines, int replacements) {
                w.lblLineCount.Caption = "Line count = " + IntToStr(lines);
                w.lblReplacements.Caption = "Replacements = " + IntToStr(replacements);
            };
            hooks.processMessages = [] { Application->ProcessMessages(); };
            bool changed = ApplyNvgSettings(w.missionLines, CurrentSelection(w),
                                            w.workHold.Inside() + "mission", hooks, &w.outputLines);
            if (changed && w.missionExtracted) {
                bool ok = UpdateArchive(w, place);
                AddLog(w, ok ? "Updated .miz file with modified 'mission' :)"
                             : "Archive update failed :(");
                AddLog(w, "");
            }
        }

        SetRunControlsEnabled(w, true);
        w.barStatus.SimpleText += " done";
        if (w.keepWorkFolder)
            w.workHold.Reset();  // the log names what it keeps
        else
            RemoveWorkFolder(w.workHold);
        AddLog(w, "");
    }
    w.lstChanges.SetItemIndex(w.lstChanges.Items().Count() - 1);
    Screen->SetCursor(TCursor::crDefault);
}

void ProcessArchive(TfrmMainNVG& w, const ArchivePlace& place) {
    if (w.running) {  // a run never starts inside another
        MessageBeep();
        return;
    }
    {
        RunGuard guard(w);
        try {
            RunOnce(w, place);
        } catch (...) {
            // The error goes on to the error box; the window is given back, the work folder
            // stays for a look at what went wrong.
            if (w.workHold.Held()) {
                AddLog(w, " - the work folder '" + w.workHold.FolderNow() + "' is kept");
                w.workHold.Reset();
            }
            SetRunControlsEnabled(w, true);
            Screen->SetCursor(TCursor::crDefault);
            throw;
        }
    }
    if (w.closeRequested) {
        w.closeRequested = false;
        w.Close();
    }
}
