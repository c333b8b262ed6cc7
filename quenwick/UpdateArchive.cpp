// Packing the rewritten mission back, the dated backup and the replacement of the archive.
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Dialogs.h"
#include "FileReplace.h"
#include "FileUtils.h"
#include "Intake.h"
#include "MainNVG.h"
#include "SevenZip.h"
#include "SysUtils.h"

namespace {

void LogExitCodeBlock(TfrmMainNVG& w, int code) {
    AddLog(w, std::string(60, 'v'));
    AddLog(w, "Ooops :( 7-Zip exit code = " + IntToStr(code) + " :(");
    AddLog(w, " - ? .miz archive open in 7-Zip");
    AddLog(w, " - ? readonly .miz archive");
    AddLog(w, " - ? locked files");
    AddLog(w, std::string(60, '^'));
}

// The rewritten mission did not reach the archive: the work folder keeps it for the user.
void KeepChangedMission(TfrmMainNVG& w) {
    AddLog(w, " - the changed 'mission' stays in '" + w.workHold.FolderNow() + "/'");
    w.keepWorkFolder = true;
}

// Logs the start failure of a packing step: the program it tried and the system's reason.
void LogNotStarted(TfrmMainNVG& w, const SevenZipRun& run) {
    AddLog(w, "*** Error CreateProcess: could not start 7-Zip archiving :(");
    AddLog(w, NotStartedReason(run));
}

// The updated copy holds every entry the archive held: where the copy went before 7-Zip opened
// it, 7-Zip makes a new archive of the mission alone. False, with the log saying why, when it
// does not or cannot be listed.
bool HoldsEveryEntry(TfrmMainNVG& w) {
    std::string listing;
    const SevenZipRun run =
        RunSevenZipAt(w.sevenZipExe, SevenZipListArgs(w.archiveName), w.workHold.Fd(), &listing);
    if (!run.started) {
        LogNotStarted(w, run);
        return false;
    }
    bool holds = run.exitKnown && run.exitCode == 0;
    if (holds) {
        std::vector<std::string> before = w.archiveEntries, after = ListedPaths(listing);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        holds = std::includes(after.begin(), after.end(), before.begin(), before.end());
    }
    if (!holds)
        AddLog(w, ":( The updated copy of '" + w.archiveName +
                      "' lacks entries of the archive; the archive is left as it is :(");
    return holds;
}

// Packs the rewritten mission into the run's copy of the archive, makes the backup and puts
// the copy in the archive's place; false, with the log saying why, when the archive stays.
bool PackAndReplace(TfrmMainNVG& w, const ArchivePlace& place) {
    // 7-Zip makes a new archive where none stands; only the very copy the mission came from
    // may be packed, never one that something else left or changed.
    // Packed in the folder the run holds, never by its name, which another user may make
    // lead elsewhere meanwhile.
    const FileAt copy = w.workHold.File(w.archiveName);
    if (!(StampOf(copy) == w.workCopyStamp)) {
        AddLog(w, ":( The copy of '" + w.archiveName + "' in '" + w.workHold.FolderNow() +
                      "/' is gone or was changed; the archive is left as it is :(");
        return false;
    }
    w.sevenZipArgs = SevenZipUpdateArgs(w.archiveName);
    SevenZipRun run = RunSevenZipAt(w.sevenZipExe, w.sevenZipArgs, w.workHold.Fd());
    if (!run.started) {
        LogNotStarted(w, run);
        return false;
    }
    if (!run.exitKnown) {
        AddLog(w, ":( GetExitCodeProcess failure :(");
        return false;
    }
    if (run.exitCode != 0) {
        LogExitCodeBlock(w, run.exitCode);
        return false;
    }
    if (!HoldsEveryEntry(w)) return false;

    try {
        // Only the archive in the folder taken in is read for its bits and replaced, and the
        // backup goes beside it there, whatever the folder's name leads to by now.
        const FileAt archive = place.Archive();
        const std::string path = place.NamedNow(AbsolutePath(place.path));  // as it is named now
        // Another program may have saved the archive meanwhile; its version is not ours to
        // overwrite, and the rewritten mission stays for the user.
        auto unchanged = [&] {
            if (StampOf(archive) == w.archiveStamp) return true;
            AddLog(w, ":( '" + ExtractFileName(path) +
                          "' was changed by another program meanwhile; it is left as it is :(");
            return false;
        };
        if (!unchanged()) return false;
        if (w.chkBackupMiz.Checked()) {
            const ArchiveFileCheck check = CheckArchive(place);
            if (check.kind != ArchiveFileCheck::Ready)
                throw EInOutError(ArchiveCheckProblem(path, check));
            w.backupFile = BackupFileName(path, check.date);
            const FileAt backup = place.Beside(w.backupFile);
            // A backup the user made read-only is kept; the archive then stays as it was.
            if (IsReadOnlyFile(backup)) {
                AddLog(w, "Error deleting existing backup file :(");
                AddLog(w, " - ReadOnly file ? ");
                MessageDlg("Error deleting existing backup file :(\n'" +
                               ExtractFileName(w.backupFile) + "'\n - ? ReadOnly attribute\n" +
                               SysErrorMessage(EACCES),
                           TMsgDlgType::mtError, 0);
                return false;
            }
            // The old backup of that name stays until the new one is complete; a copy taken
            // while another program saved the archive is no backup of it and is dropped.
            if (!ReplaceFileAtomically(archive, backup, archive, unchanged)) return false;
            AddLog(w, "Saved original .miz archive as '" + ExtractFileName(w.backupFile) + "'.");
        }
        // The updated archive is whole beside the archive before the last check, so that only
        // the rename follows it; it takes the archive's own bits, owner and group.
        return ReplaceFileAtomically(copy, archive, archive, unchanged);
    } catch (const std::exception& e) {
        AddLog(w, "Error during archive update :(");
        AddLog(w, " - " + std::string(e.what()));  // the system's own reason
        LogExitCodeBlock(w, 0);
    }
    return false;
}

}  // namespace

std::string BackupFileName(const std::string& archivePath, double archiveDateTime) {
    int year, month, day, hour, minute, second;
    DecodeDateTime(archiveDateTime, year, month, day, hour, minute, second);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d_%02d%02d%02d", year, month, day, hour, minute,
                  second);
    return ChangeFileExt(archivePath, stamp);
}

bool UpdateArchive(TfrmMainNVG& w, const ArchivePlace& place) {
    if (!w.missionExtracted) return false;
    // Whenever the archive is not replaced, the rewritten mission stays for the user.
    const bool updated = PackAndReplace(w, place);
    if (!updated) KeepChangedMission(w);
    return updated;
}
