// The main window: its design, settings, the day/night display, the module boxes, the
// keyboard commands, saving the change log and the About message.
#include "MainNVG.h"

#include <cstdlib>

#include "AboutInfo.h"
#include "AboutNVG.h"
#include "Dialogs.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "InstrNVG.h"
#include "NvgPictures.h"
#include "SevenZip.h"
#include "SharedHandlers.h"
#include "SysUtils.h"
#include "WindowPlacement.h"

TfrmMainNVG* frmMainNVG = nullptr;

namespace {

// Settings keys of the module boxes, in rule order; Skyhawks is written with a capital H.
const char* const kModuleKeys[nvgModuleCount] = {
    "ApplyToHornets", "ApplyToVipers",  "ApplyToHarriers", "ApplyToEagles",  "ApplyToMirages",
    "ApplyToHinds",   "ApplyToApaches", "ApplyToSkyhawks", "ApplyToPhantoms"};

// The folder the open dialog starts in when none was saved: the user's home.
std::string DefaultMissionFolder() {
    // An unset or empty HOME falls back to the root folder. The result always ends with a
    // delimiter: "/home/u" becomes "/home/u/".
    const char* home = std::getenv("HOME");
    return IncludeTrailingPathDelimiter(home && *home ? home : "/");
}

// Places one flat 25-by-25 button on the top row at the given left edge. Anchored top and right,
// it keeps its distance from the right edge as the window widens. NumGlyphs 2 reads the glyph as
// two images side by side, the second for the disabled look.
void ToolButton(TSpeedButton& b, int left, const std::string& hint, const TBitmap& glyph) {
    b.SetBounds(left, 24, 25, 25);
    b.Flat = true;
    b.Anchors = akTop | akRight;
    b.Hint = hint;
    b.ShowHint = true;
    b.Glyph = glyph;
    b.NumGlyphs = 2;
}

// All module boxes share one left edge and size. Callers space them 24 pixels apart from top 24,
// so the ninth box sits at 216.
void ModuleBox(TCheckBox& box, int top, const char* caption) {
    box.SetBounds(15, top, 150, 17);
    box.Caption = caption;
}

}  // namespace

// modules lists the nine boxes in the same order as kModuleKeys, so index m means one module
// everywhere. It is filled in the initializer, before the body hooks a handler to each box.
TfrmMainNVG::TfrmMainNVG(TComponent* owner)
    : TForm(owner), modules{&chkHornets, &chkVipers,  &chkHarriers, &chkEagles,  &chkMirages,
                            &chkHinds,   &chkApaches, &chkSkyhawks, &chkPhantoms} {
    Name = "frmMainNVG";
    Caption = "Quenwick - Duzazu Zidar Azodararoduz for DCS World";
    Font.Name = "MS Sans Serif";
    Font.Height = -11;
    ShowHint = true;
    // Lets the form see key presses before the focused control does, so FormKeyDown gets the
    // Ctrl+Alt commands whatever has focus.
    KeyPreview = true;
    Menu = &mnuMain;
    // Narrower, the tool buttons (anchored right) would cover "Line count = " with a
    // six-digit count.
    Constraints.MinWidth = 585;
    Constraints.MinHeight = 583;
    SetLeft(229);
    SetTop(107);
    SetClientWidth(577);
    SetClientHeight(525);
    // Named here once; FormCreate reads this file at start-up and FormClose writes it on the way
    // out.
    iniFile = IniFileName();
    RegisterOpsModePictures();

    barStatus.SimplePanel = true;
    // The status bar runs along the bottom of the 525-pixel client area: 525 - 19 puts its top at
    // 506.
    barStatus.SetBounds(0, 525 - 19, 577, 19);
    lblLineCount.SetBounds(280, 24, 50, 13);
    lblLineCount.Caption = "Line count";
    lblReplacements.SetBounds(280, 48, 68, 13);
    lblReplacements.Caption = "Replacements";
    lstChanges.SetBounds(280, 80, 274, 369);
    lstChanges.Anchors = akLeft | akTop | akRight | akBottom;
    lstChanges.Font.Name = "Consolas";
    lstChanges.Font.Height = -12;
    lstChanges.ItemHeight = 14;
    lstChanges.MultiSelect = true;
    // The drag cursor and the hint mark the list as the place to drop a file; the drop itself is
    // routed for the whole form further down.
    lstChanges.Cursor = TCursor::crDrag;
    lstChanges.Hint = "Drop a mission file here ...";
    lstChanges.ShowHint = true;
    lblVarnom.SetBounds(431, 472, 123, 13);
    lblVarnom.Alignment = TAlignment::taRightJustify;
    lblVarnom.Anchors = akRight | akBottom;
    lblVarnom.Cursor = TCursor::crHelp;
    lblVarnom.Caption = "(c) 2024-2026 Mission Tools authors";
    grpApply.SetBounds(32, 75, 241, 374);
    grpApply.Caption = " Enable/Disable NVG Capability ";
    chkLogChanges.SetBounds(166, 471, 97, 17);
    chkLogChanges.Caption = "Log Changes";
    chkLogChanges.SetChecked(true);
    // Kept checked, but disabled and hidden, so the user can neither see it nor change it.
    chkLogChanges.SetEnabled(false);
    chkLogChanges.SetVisible(false);

    mnuFile.Caption = "File";
    mnuOpen.Caption = "Open";
    N1.Caption = "-";
    mnuSave.Caption = "Save log";
    mnuClear.Caption = "Clear";
    mnuSettings.Caption = "Settings";
    mnuSettings.Visible = false;
    mnuPathTo7Zip.Caption = "Path To 7-Zip";
    mnuPathTo7Zip.Enabled = false;
    mnuHelp.Caption = "Help";
    mnuInstructions.Caption = "Instructions";
    mnuAbout.Caption = "About";
    mnuExit.Caption = "Exit";
    dlgOpenMission.Filter = "DCSW mission file|*.miz";
    dlgOpenMission.Title = "Open a  DCS World mission archive";

    ToolButton(btnOpen, 462, "Open a DCS mission archive (.miz)", OpenGlyph());
    ToolButton(btnSave, 493, "Save log to file ...", SaveGlyph());
    ToolButton(btnClear, 524, "Clear list", ClearGlyph());
    ToolButton(btnRepeat, 431, "Repeat archive", RepeatGlyph());

    Panel1.SetBounds(10, 20, 220, 341);
    Panel1.BevelOuter = TBevelCut::bvLowered;
    Panel1.Color = cl3DLight;
    chkEnableNVG.SetBounds(16, 11, 97, 17);
    chkEnableNVG.Caption = "Enable NVG";
    chkAll.SetBounds(16, 44, 129, 17);
    chkAll.Caption = "Apply to All Modules";
    lblOpsMode.SetBounds(156, 12, 49, 13);
    lblOpsMode.Alignment = TAlignment::taRightJustify;
    lblOpsMode.Font.Style = fsUnderline;
    lblOpsMode.Caption = "Ops Mode";
    btnOpsMode.SetBounds(176, 34, 28, 28);
    btnOpsMode.Flat = true;
    // With a group index and AllowAllUp the button would stay down after a click. btnOpsModeClick
    // pushes it straight back up, so it only displays the mode and switches nothing.
    btnOpsMode.GroupIndex = 1;
    btnOpsMode.AllowAllUp = true;
    btnOpsMode.NumGlyphs = 2;
    btnOpsMode.ShowHint = true;
    grpModules.SetBounds(16, 80, 189, 249);
    grpModules.Caption = " Modules ";
    grpModules.Color = cl3DLight;
    ModuleBox(chkHornets, 24, "Hornets (F/A-18C Lot 20)");
    ModuleBox(chkVipers, 48, "Vipers (F-16CM bl.50)");
    ModuleBox(chkHarriers, 72, "Harriers (AV-8B N/A)");
    ModuleBox(chkEagles, 96, "Eagles (F-15E S4+)");
    ModuleBox(chkMirages, 120, "Mirages (M-2000C)");
    ModuleBox(chkHinds, 144, "Hinds (Mi-24P)");
    ModuleBox(chkApaches, 168, "Apaches (AH-64D BLK.II)");
    ModuleBox(chkSkyhawks, 192, "Skyhawks (A-4E-C mod)");
    ModuleBox(chkPhantoms, 216, "Phantoms (F-4E-45MC)");
    chkBackupMiz.SetBounds(32, 471, 105, 17);
    chkBackupMiz.Caption = "Backup miz file";
    chkBackupMiz.Anchors = akLeft | akBottom;
    chkBackupMiz.SetChecked(true);  // as designed; the settings decide at start-up

    // Events.
    OnCreate = [this](TObject*) { FormCreate(*this); };
    // Closing asks FormCloseQuery first. During a run it refuses and only records the request.
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = FormCloseQuery(*this); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(*this); };
    OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(*this, key, shift); };
    // The first handler runs a drop. The second answers, before any file is taken, whether those
    // files would start a run.
    RouteDroppedFiles(
        *this, [this](const std::vector<std::string>& files) { WMDropFiles(*this, files); },
        [this](const std::vector<std::string>& files) { return ::DropStartsRun(*this, files); });
    chkEnableNVG.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        chkEnableNVGMouseUp(*this);
    };
    chkAll.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        chkAllMouseUp(*this);
    };
    for (TCheckBox* box : modules)
        box->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
            chkMouseUp(*this);
        };
    btnOpsMode.OnClick = [this](TObject*) { btnOpsModeClick(*this); };
    btnOpen.OnClick = [this](TObject*) { btnOpenClick(*this); };
    btnSave.OnClick = [this](TObject*) { btnSaveClick(*this); };
    btnClear.OnClick = [this](TObject*) { btnClearClick(*this); };
    btnRepeat.OnClick = [this](TObject*) { btnRepeatClick(*this); };
    // The menu items call the tool buttons' current handlers, so a change to a button's OnClick
    // reaches its menu item too.
    mnuOpen.OnClick = [this](TObject* s) { ForwardClick(btnOpen.OnClick, s); };
    mnuSave.OnClick = [this](TObject* s) { ForwardClick(btnSave.OnClick, s); };
    mnuClear.OnClick = [this](TObject* s) { ForwardClick(btnClear.OnClick, s); };
    mnuPathTo7Zip.OnClick = [this](TObject*) { mnuPathTo7ZipClick(*this); };
    mnuInstructions.OnClick = [](TObject*) { ShowInstructionsWindow(frmInstructions); };
    mnuAbout.OnClick = [this](TObject*) { mnuAboutClick(*this); };
    mnuExit.OnClick = [this](TObject*) { CloseMainWindow(*this); };
    // The authors label opens the About window, as Ctrl+Alt+V does.
    lblVarnom.OnClick = [](TObject*) { ShowAboutWindow(frmAbout); };
}

void AddLog(TfrmMainNVG& w, const std::string& text) {
    // Each call adds exactly one list line. An empty string gives a blank line, which the run log
    // uses as a separator.
    w.lstChanges.Items().Add(text);
}

bool AllModulesChecked(TfrmMainNVG& w) {
    // Looks at every check box among grpModules' controls, not at the modules array, and skips
    // controls of other kinds. With no boxes at all, both this and NoModuleChecked answer true.
    for (TControl* c : w.grpModules.Controls())
        if (auto* box = dynamic_cast<TCheckBox*>(c); box && !box->Checked()) return false;
    return true;
}

bool NoModuleChecked(TfrmMainNVG& w) {
    for (TControl* c : w.grpModules.Controls())
        if (auto* box = dynamic_cast<TCheckBox*>(c); box && box->Checked()) return false;
    return true;
}

NvgSelection CurrentSelection(const TfrmMainNVG& w) {
    // Reads the boxes through modules, so s.modules[m] follows the order of kModuleKeys; night is
    // the Enable NVG box.
    NvgSelection s;
    s.night = w.chkEnableNVG.Checked();
    for (int m = 0; m < nvgModuleCount; ++m)
        s.modules[static_cast<size_t>(m)] = w.modules[static_cast<size_t>(m)]->Checked();
    return s;
}

void SetRunControlsEnabled(TfrmMainNVG& w, bool enabled) {
    // Disabling goes menus first, then controls. Enabling walks the controls in reverse and then
    // the menus, the mirror of that order. grpApply is switched as a whole, which takes in chkAll
    // and the module boxes. btnRepeat is not in either list.
    TMenuItem* menus[] = {&w.mnuFile, &w.mnuSettings, &w.mnuHelp, &w.mnuExit};
    TControl* controls[] = {&w.grpApply, &w.btnOpen,      &w.btnSave,
                            &w.btnClear, &w.chkBackupMiz, &w.lblVarnom};
    if (!enabled) {
        for (TMenuItem* m : menus)
            m->Enabled = false;
        for (TControl* c : controls)
            c->SetEnabled(false);
    } else {
        for (auto it = std::rbegin(controls); it != std::rend(controls); ++it)
            (*it)->SetEnabled(true);
        for (TMenuItem* m : menus)
            m->Enabled = true;
    }
}

void FormCreate(TfrmMainNVG& w) {
    DragAcceptFiles(w, true);
    {
        // The block ends, and the settings file object with it, before anything else runs.
        TIniFile ini(w.iniFile);
        PlaceWindow(w, ReadWindowBounds(ini, "MAIN", BoundsOf(w)));
        // Defaults apply where the file has no value: backup off, night on, chkAll and every
        // module off, last folder the home folder.
        w.chkBackupMiz.SetChecked(ini.ReadBool("MAIN", "BackupMiz", false));
        w.chkEnableNVG.SetChecked(ini.ReadBool("NVG", "EnableNVG", true));
        w.chkAll.SetChecked(ini.ReadBool("NVG", "ApplyToAll", false));
        for (int m = 0; m < nvgModuleCount; ++m)
            w.modules[static_cast<size_t>(m)]->SetChecked(
                ini.ReadBool("NVG", kModuleKeys[m], false));
        w.missionPath = ini.ReadString("PATH", "LastUsed", DefaultMissionFolder());
    }
    // A stored empty LastUsed gives the root folder, so the open dialog always has a folder to
    // start in.
    if (w.missionPath.empty()) w.missionPath = "/";
    w.dlgOpenMission.InitialDir = w.missionPath;
    // Brings the day/night label, hint and glyph in line with the loaded box, as a click on it
    // would.
    chkEnableNVGMouseUp(w);
    // chkAll is greyed only when it was saved checked and all nine boxes are checked too. A saved
    // chkAll on its own checks no box.
    if (w.chkAll.Checked() && AllModulesChecked(w)) w.chkAll.SetEnabled(false);
    // The 7-Zip search reports into the change log, so its lines are the first the user sees
    // there.
    w.sevenZipExe = Find7ZipExe([&](std::string_view line) { AddLog(w, std::string(line)); });
}

// After a run, ProcessArchive closes the window and clears closeRequested. A run that ends in an
// exception clears the request instead, so the window stays open.
bool FormCloseQuery(TfrmMainNVG& w) {
    if (!w.running) return true;
    w.closeRequested = true;  // the run closes the window when it is over
    return false;
}

void FormClose(TfrmMainNVG& w) {
    WriteSettingsOnClose([&] {
        TIniFile ini(w.iniFile);
        WriteWindowBounds(ini, "MAIN", BoundsOf(w));
        ini.WriteBool("MAIN", "BackupMiz", w.chkBackupMiz.Checked());
        ini.WriteBool("NVG", "EnableNVG", w.chkEnableNVG.Checked());
        ini.WriteBool("NVG", "ApplyToAll", w.chkAll.Checked());
        // Each box is written under its kModuleKeys entry, except the Skyhawks box, whose key is
        // spelled with a capital H.
        for (int m = 0; m < nvgModuleCount; ++m)
            ini.WriteBool("NVG", m == nvgSkyhawks ? "ApplyToSkyHawks" : kModuleKeys[m],
                          w.modules[static_cast<size_t>(m)]->Checked());
        ini.WriteString("PATH", "LastUsed", w.missionPath);
    });
    // Drops are no longer taken once the settings are written.
    DragAcceptFiles(w, false);
}

void chkEnableNVGMouseUp(TfrmMainNVG& w) {
    // Only the display follows this box: the label, the hint and the glyph. A run reads its choice
    // straight from the box when it starts.
    bool night = w.chkEnableNVG.Checked();
    w.lblOpsMode.Caption = night ? "Night Ops" : "Day Ops";
    w.btnOpsMode.Hint = night ? "Configured for night operation (NVG)"
                              : "Configured for day operation (JHMCS, if applicable)";
    // Resource "1001" is loaded when the box is checked, "1000" when it is not.
    LoadBitmapResource(night ? "1001" : "1000", w.btnOpsMode.Glyph);
    w.lblOpsMode.Invalidate();
    w.btnOpsMode.Invalidate();
}

void chkAllMouseUp(TfrmMainNVG& w) {
    // Both branches leave chkAll checked and greyed, so a click on it only ever adds boxes. The
    // first branch reports that every box was already checked. The second ticks the unchecked ones
    // and clears the status line. chkAll comes back only through chkMouseUp.
    if (AllModulesChecked(w)) {
        w.chkAll.SetChecked(true);
        w.chkAll.SetEnabled(false);
        w.barStatus.SimpleText = "All modules are selected";
    } else {
        for (TControl* c : w.grpModules.Controls())
            if (auto* box = dynamic_cast<TCheckBox*>(c); box && !box->Checked())
                box->SetChecked(true);
        w.chkAll.SetChecked(true);
        w.chkAll.SetEnabled(false);
        w.barStatus.SimpleText = "";
    }
    w.barStatus.Invalidate();
}

void chkMouseUp(TfrmMainNVG& w) {
    // For example, unticking one of nine boxes leaves chkAll unchecked and clickable again, and
    // ticking the last unchecked one checks and greys it.
    bool all = AllModulesChecked(w);
    w.chkAll.SetChecked(all);
    w.chkAll.SetEnabled(!all);
}

void btnOpsModeClick(TfrmMainNVG& w) {
    // Undone at once, so the button never stays down.
    w.btnOpsMode.SetDown(false);
}

void FormKeyDown(TfrmMainNVG& w, WORD key, TShiftState shift) {
    if (!(shift & ssCtrl) || !(shift & ssAlt)) return;
    switch (key) {
        case 'A':
            w.mnuAbout.Click();
            break;
        case 'I':
            w.mnuInstructions.Click();
            break;
        case 'V':
            ShowAboutWindow(frmAbout);
            break;
        default:
            break;
    }
}

void btnSaveClick(TfrmMainNVG& w) {
    // Into the archive's folder as it was taken in, whatever its name leads to by now.
    const ArchivePlace& place = w.place;
    // Before any archive there is no name to save under.
    if (place.Empty()) {
        AddLog(w, "Not saved: no mission archive yet :(");
        return;
    }
    // Named where it goes: in that folder, as it is named now.
    std::string file = place.NamedNow(ChangeFileExt(place.path, " - quenwick.log"));
    // The archive is the user's own file: the log is never written over it.
    if (IsArchiveItself(place, file)) {
        AddLog(w, "Not saved: '" + file + "' is the archive itself :(");
        return;
    }
    // The saved text ends with this "Log saved" line and a blank one, both added before the write.
    std::string message = "Log saved to '" + file + "'.";
    // Counted before the two lines, so a failed write removes exactly those.
    const int linesBefore = w.lstChanges.Items().Count();
    AddLog(w, message);
    AddLog(w, "");
    w.lstChanges.SetItemIndex(w.lstChanges.Items().Count() - 1);
    try {
        // Nothing is in place until Commit. An exception before it goes to the handler below,
        // which rethrows it.
        SafeFileWriter out(place.Beside(file));
        // The log tells what the archive holds: no one may read it who may not read that.
        out.LimitRights(ResultRights(place));
        out.Write(w.lstChanges.Items().Text());
        out.Commit();
    } catch (...) {
        // The log must not claim a save that failed; the error box says why.
        while (w.lstChanges.Items().Count() > linesBefore)
            w.lstChanges.Items().Delete(w.lstChanges.Items().Count() - 1);
        w.lstChanges.SetItemIndex(w.lstChanges.Items().Count() - 1);
        throw;
    }
    // The box appears only once the write has succeeded.
    ShowMessage(message);
}

std::string AboutMessage(const std::string& versionCaption) {
    // The head from AboutMessageHead, followed by a fixed list of changes, one per line.
    return AboutMessageHead("DCS: Duzazu Zidar Azodararoduz", versionCaption) + "\n" +
           "Changes:\n" + " - Incorporation of Heatblur's Phantom F-4E.\n" +
           " - User option for backing up the original miz archive.";
}

void mnuAboutClick(TfrmMainNVG&) {
    // The caption is "" until the About window has one, and it is passed on as it is.
    ShowMessage(AboutMessage(AboutVersionCaption()));
}

void mnuPathTo7ZipClick(TfrmMainNVG& w) {
    // Accepts a 7-Zip Portable root only when App/7-Zip, or failing that App/7-Zip64, exists below
    // it and holds a file named 7z. For example, root "/opt/p" gives "/opt/p/App/7-Zip/7z" when
    // both folders exist. Each failure only logs a line and keeps the earlier sevenZipExe.
    std::string root =
        InputBox("Path to 7-Zip Portable (https://portableapps.com/apps/utilities/7-zip_portable)",
                 "Enter the path to the main 7-Zip folder", "");
    // An empty answer, which is also what a cancelled box returns here, changes nothing.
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

void chkAllClick(TfrmMainNVG&) {
    ShowMessage("BINGO!");
    MessageBeep();
}

void mnuInfoClick(TfrmMainNVG&) {
    // Does nothing while no About window exists.
    if (frmAbout) ShowVersionInfo(*frmAbout);
}
