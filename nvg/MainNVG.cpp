// The main window's own handlers: settings, the day/night display, the module boxes,
// keyboard commands, saving the change log and the About message.
#include "MainNVG.h"

#include <cstdlib>

#include "AboutInfo.h"
#include "Dialogs.h"
#include "IniFiles.h"
#include "SevenZip.h"
#include "SysUtils.h"
#include "WindowPlacement.h"

namespace {

// Settings keys of the module boxes, in rule order; Skyhawks is written with a capital H.
const char* const kModuleKeys[nvgModuleCount] = {
    "ApplyToHornets", "ApplyToVipers",  "ApplyToHarriers", "ApplyToEagles",  "ApplyToMirages",
    "ApplyToHinds",   "ApplyToApaches", "ApplyToSkyhawks", "ApplyToPhantoms"};

// Index m here matches index m of kModuleKeys and of the modules array.
const char* const kModuleCaptions[nvgModuleCount] = {
    "Hornets (F/A-18C Lot 20)", "Vipers (F-16CM bl.50)", "Harriers (AV-8B N/A)",
    "Eagles (F-15E S4+)",       "Mirages (M-2000C)",     "Hinds (Mi-24P)",
    "Apaches (AH-64D BLK.II)",  "Skyhawks (A-4E-C mod)", "Phantoms (F-4E-45MC)"};

// The folder the open dialog starts in when none was saved: the user's home.
std::string DefaultMissionFolder() {
    // An unset or empty HOME falls back to the root folder.
    const char* home = std::getenv("HOME");
    return IncludeTrailingPathDelimiter(home && *home ? home : "/");
}

// The callback may be left empty in a headless window, so it is tested before the call.
void Changed(TfrmMainNVG& w) {
    if (w.controlsChanged) w.controlsChanged();
}

}  // namespace

// Only captions, hints and design-time checks are set here; FormCreate later loads the saved
// checks over them.
TfrmMainNVG::TfrmMainNVG() {
    barStatus.SimplePanel = true;
    lblLineCount.Caption = "Line count";
    lblReplacements.Caption = "Replacements";
    lstChanges.MultiSelect = true;
    lstChanges.Hint = "Drop a mission file here ...";
    lblVarnom.Caption = "(c) 2026 Mission Tools authors";
    chkLogChanges.Caption = "Log Changes";
    chkLogChanges.SetChecked(true);
    chkEnableNVG.Caption = "Enable NVG";
    chkAll.Caption = "Apply to All Modules";
    lblOpsMode.Caption = "Ops Mode";
    for (int m = 0; m < nvgModuleCount; ++m)
        modules[static_cast<size_t>(m)].Caption = kModuleCaptions[m];
    chkBackupMiz.Caption = "Backup miz file";
    chkBackupMiz.SetChecked(true);  // as designed; the settings decide at start-up
}

void AddLog(TfrmMainNVG& w, const std::string& text) {
    w.lstChanges.Items().Add(text);
}

// A mix of checked and unchecked boxes makes both this and NoModuleChecked false.
bool AllModulesChecked(const TfrmMainNVG& w) {
    for (const TCheckBox& box : w.modules)
        if (!box.Checked()) return false;
    return true;
}

bool NoModuleChecked(const TfrmMainNVG& w) {
    for (const TCheckBox& box : w.modules)
        if (box.Checked()) return false;
    return true;
}

// Takes a copy of the checks, so later clicks do not change a selection already handed to a run.
NvgSelection CurrentSelection(const TfrmMainNVG& w) {
    NvgSelection s;
    s.night = w.chkEnableNVG.Checked();
    for (int m = 0; m < nvgModuleCount; ++m)
        s.modules[static_cast<size_t>(m)] = w.modules[static_cast<size_t>(m)].Checked();
    return s;
}

// Each value defaults to the window's current value, so a missing INI file or key leaves the
// designed layout and a home-folder start.
void FormCreate(TfrmMainNVG& w, const std::string& iniFile) {
    {
        // The inner block ends the INI object before the rest of start-up runs.
        TIniFile ini(iniFile);
        WindowBounds b = ReadWindowBounds(ini, "MAIN", {w.Top, w.Left, w.Height, w.Width});
        w.Top = b.top;
        w.Left = b.left;
        w.Height = b.height;
        w.Width = b.width;
        w.chkBackupMiz.SetChecked(ini.ReadBool("MAIN", "BackupMiz", false));
        w.chkEnableNVG.SetChecked(ini.ReadBool("NVG", "EnableNVG", true));
        w.chkAll.SetChecked(ini.ReadBool("NVG", "ApplyToAll", false));
        for (int m = 0; m < nvgModuleCount; ++m)
            w.modules[static_cast<size_t>(m)].SetChecked(
                ini.ReadBool("NVG", kModuleKeys[m], false));
        w.missionPath = ini.ReadString("PATH", "LastUsed", DefaultMissionFolder());
    }
    // An empty LastUsed entry falls back to the root folder.
    if (w.missionPath.empty()) w.missionPath = "/";
    w.dlgInitialDir = w.missionPath;
    // Brings the ops-mode label, hint and glyph into line with the loaded NVG check.
    chkEnableNVGMouseUp(w);
    // chkAll is locked only when it was saved checked and all nine boxes are checked too;
    // otherwise it keeps its saved check and stays enabled.
    if (w.chkAll.Checked() && AllModulesChecked(w)) w.chkAll.SetEnabled(false);
    // Search messages go to the change log; sevenZipExe stays empty when nothing is found.
    w.sevenZipExe = Find7ZipExe([&](std::string_view line) { AddLog(w, std::string(line)); });
    Changed(w);
}

// While a run is under way the close is refused and remembered in closeRequested.
bool FormCloseQuery(TfrmMainNVG& w) {
    if (!w.running) return true;
    w.closeRequested = true;  // the run closes the window when it is over
    return false;
}

// Writes the same sections and keys that FormCreate reads, so the next start restores this state.
void FormClose(TfrmMainNVG& w, const std::string& iniFile) {
    TIniFile ini(iniFile);
    WriteWindowBounds(ini, "MAIN", {w.Top, w.Left, w.Height, w.Width});
    ini.WriteBool("MAIN", "BackupMiz", w.chkBackupMiz.Checked());
    ini.WriteBool("NVG", "EnableNVG", w.chkEnableNVG.Checked());
    ini.WriteBool("NVG", "ApplyToAll", w.chkAll.Checked());
    // Each box is written in rule order; only the Skyhawks box is written under a spelling other
    // than its kModuleKeys entry.
    for (int m = 0; m < nvgModuleCount; ++m)
        ini.WriteBool("NVG", m == nvgSkyhawks ? "ApplyToSkyHawks" : kModuleKeys[m],
                      w.modules[static_cast<size_t>(m)].Checked());
    ini.WriteString("PATH", "LastUsed", w.missionPath);
}

// Glyph 1001 with the night texts when NVG is checked, 1000 with the day texts otherwise; Changed
// then asks for a redraw.
void chkEnableNVGMouseUp(TfrmMainNVG& w) {
    if (w.chkEnableNVG.Checked()) {
        w.lblOpsMode.Caption = "Night Ops";
        w.btnOpsModeHint = "Configured for night operation (NVG)";
        w.btnOpsModeGlyph = 1001;
    } else {
        w.lblOpsMode.Caption = "Day Ops";
        w.btnOpsModeHint = "Configured for day operation (JHMCS, if applicable)";
        w.btnOpsModeGlyph = 1000;
    }
    Changed(w);
}

// Checks every unchecked module box and locks chkAll so it cannot be cleared by hand; the status
// text only appears when all boxes were already checked.
void chkAllMouseUp(TfrmMainNVG& w) {
    if (AllModulesChecked(w)) {
        w.chkAll.SetChecked(true);
        w.chkAll.SetEnabled(false);
        w.barStatus.SimpleText = "All modules are selected";
    } else {
        for (TCheckBox& box : w.modules)
            if (!box.Checked()) box.SetChecked(true);
        w.chkAll.SetChecked(true);
        w.chkAll.SetEnabled(false);
        w.barStatus.SimpleText = "";
    }
    Changed(w);
}

// Keeps chkAll in step with the boxes: checked and locked when all are checked, unchecked and
// enabled as soon as one is cleared.
void chkMouseUp(TfrmMainNVG& w) {
    bool all = AllModulesChecked(w);
    w.chkAll.SetChecked(all);
    w.chkAll.SetEnabled(!all);
    Changed(w);
}

// The button only pops back up; the day/night mode is held by chkEnableNVG.
void btnOpsModeClick(TfrmMainNVG& w) {
    w.btnOpsModeDown = false;
    Changed(w);
}

void FormKeyDown(TfrmMainNVG& w, int key, bool ctrl, bool alt) {
    if (!ctrl || !alt) return;
    switch (key) {
        case 'A':
            mnuAboutClick(w);
            break;
        case 'I':
            if (w.showInstructions) w.showInstructions();
            break;
        case 'V':
            if (w.showAbout) w.showAbout();
            break;
        default:
            break;
    }
}

void btnSaveClick(TfrmMainNVG& w) {
    // Without an archive yet, the log goes to the last used folder, never to whatever
    // folder the process happens to be in.
    std::string base = w.archivePath.empty() ? w.missionPath : w.archivePath;
    // For an archive /m/op.miz the log file is /m/op - quenwick.log.
    std::string file = ChangeFileExt(base, " - quenwick.log");
    std::string message = "Log saved to '" + file + "'.";
    AddLog(w, message);
    // The notice and a blank line go in before the save, so the saved file ends with them.
    AddLog(w, "");
    w.lstChanges.SetItemIndex(w.lstChanges.Items().Count() - 1);
    w.lstChanges.Items().SaveToFile(file);
    ShowMessage(message);
}

std::string AboutMessage(const std::string& versionCaption) {
    return "Program: " + UpperCase(GetExeFileName()) + " - DCS: Duzazu Zidar Azodararoduz\n" +
           "Version: " + versionCaption + "\n" + "User: " + GetUserAtComputer() + "\n" + "\n" +
           "Changes:\n" + " - Incorporation of Heatblur's Phantom F-4E.\n" +
           " - User option for backing up the original miz archive.";
}

void mnuAboutClick(TfrmMainNVG& w) {
    ShowMessage(AboutMessage(w.versionCaption));
}

// Accepts a folder only if it holds App/7-Zip or else App/7-Zip64 with a 7z program inside; each
// failing check logs an error and leaves sevenZipExe unchanged.
void mnuPathTo7ZipClick(TfrmMainNVG& w) {
    // Without an input box, as in a headless window, the menu does nothing.
    if (!w.inputBox) return;
    std::string root = w.inputBox(
        "Path to 7-Zip Portable (https://portableapps.com/apps/utilities/7-zip_portable)",
        "Enter the path to the main 7-Zip folder");
    if (root.empty()) return;
    if (!DirectoryExists(root)) {
        AddLog(w, "Error: Path '" + root + "' not found, please retry.");
        return;
    }
    std::string base = IncludeTrailingPathDelimiter(root);
    std::string folder;
    if (DirectoryExists(base + "App/7-Zip"))
        folder = base + "App/7-Zip";
    else if (DirectoryExists(base + "App/7-Zip64"))
        folder = base + "App/7-Zip64";
    if (folder.empty()) {
        AddLog(w, "Error: Path '" + root + "' not found, check 7-Zip Portable installation.");
        return;
    }
    std::string path = folder + "/7z";
    if (!FileExists(path)) {
        AddLog(w, "Error: Executable '" + path + "' not found, check 7-Zip Portable installation.");
        return;
    }
    w.sevenZipExe = path;
    AddLog(w, "7-Zip exe set to '" + path + "'");
    AddLog(w, "Now you can drag'n'drop a .miz archive here >>");
    ShowMessage("7-Zip exe set to '" + path + "'");
}
