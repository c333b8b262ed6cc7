/*
 * Builds the main window in code, connects its controls to the shared program state app, and turns
 * each button, menu item, key and drop into a call on that state. The constructor lays out the
 * controls, hands the scan its log, status bar and option boxes, and gives app callbacks to lock
 * controls, show the busy cursor and set the Repeat hint. CreateTalvoraForms then connects the
 * descriptions window. FormCreate restores the saved options and finds the archive tool, and
 * FormClose saves the options. Menu items and key commands mostly reach the matching button, so
 * each action has one handler.
 */
#include "FrmMainMizCont.h"

#include "AboutInfo.h"
#include "AirbaseSelfTest.h"
#include "ArchiveIntake.h"
#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMizDescr.h"
#include "Glyphs.h"
#include "MainSettings.h"
#include "MissionSettings.h"
#include "ProcessRun.h"
#include "SaveResults.h"
#include "SevenZip.h"
#include "SharedHandlers.h"
#include "TalvoraIni.h"

TfrmMainMizCont* frmMainMizCont = nullptr;

// The order matters: ConnectDescriptions and the version copy need frmMizDescr and frmAbout
// created first, and versionText takes whatever the About version label holds at this point.
void CreateTalvoraForms() {
    Application->CreateForm(frmMainMizCont);
    Application->CreateForm(frmAbout);
    Application->CreateForm(frmInstructions);
    Application->CreateForm(frmMizDescr);
    frmMainMizCont->ConnectDescriptions(*frmMizDescr);
    frmMainMizCont->app.versionText = frmAbout->lblVersion.Caption;
}

namespace {

// Toolbar buttons are 25 by 25 on the top row and anchored right, so they stay at the right edge
// on resize; the glyph is made at 18 pixels, and NumGlyphs 2 tells the button that it holds two
// images.
void DesignButton(TSpeedButton& b, const char* name, int left, const char* hint, GlyphKind glyph) {
    b.Name = name;
    b.SetBounds(left, 8, 25, 25);
    b.Anchors = akTop | akRight;
    b.Flat = true;
    b.Hint = hint;
    b.ShowHint = true;
    b.Glyph = MakeGlyph(glyph, 18);
    b.NumGlyphs = 2;
}

// The option boxes are anchored bottom-left; checked is only a starting value, since FormCreate
// overwrites all three boxes from the saved settings.
void DesignCheck(TCheckBox& c, const char* name, int left, int top, const char* caption,
                 const char* hint, bool checked) {
    c.Name = name;
    c.SetBounds(left, top, 145, 17);
    c.Caption = caption;
    c.Hint = hint;
    c.ShowHint = true;
    c.Anchors = akLeft | akBottom;
    c.SetChecked(checked);
}

// Shortcuts are Ctrl+Alt with the given key; key 0 gives none, as for the menu headers and the
// separators captioned "-".
void DesignItem(TMenuItem& item, const char* name, const char* caption, WORD key) {
    item.Name = name;
    item.Caption = caption;
    if (key) item.ShortCut = ShortCut(key, ssCtrl | ssAlt);
}

}  // namespace

TfrmMainMizCont::TfrmMainMizCont(TComponent* owner) : TForm(owner) {
    Name = "frmMainMizCont";
    Caption = "Ruvadid Idorazov Eduzovuvi for DCS World";
    Menu = &mnuMain;
    SetClientWidth(489);
    SetClientHeight(443);
    Constraints.MinWidth = 501;
    Constraints.MinHeight = 501;
    Font.Name = "Tahoma";
    Font.Height = -11;
    // KeyPreview lets FormKeyDown see keys before the focused control does, which the Ctrl+Alt key
    // commands depend on.
    KeyPreview = true;

    lblVarnom.Name = "lblVarnom";
    lblVarnom.Caption = "(C) Mission Tools";
    lblVarnom.AutoSize = false;
    lblVarnom.SetBounds(345, 393, 124, 13);
    lblVarnom.Alignment = TAlignment::taRightJustify;
    lblVarnom.Anchors = akRight | akBottom;
    lblVarnom.Cursor = TCursor::crHelp;
    lblVarnom.OnClick = [this](TObject* s) { lblVarnomClick(s); };

    barStatus.Name = "barStatus";
    barStatus.SimplePanel = true;

    lstAnalysis.Name = "lstAnalysis";
    lstAnalysis.SetBounds(24, 48, 445, 314);
    lstAnalysis.Anchors = akLeft | akTop | akRight | akBottom;
    lstAnalysis.Font.Name = "Consolas";
    lstAnalysis.Font.Height = -12;
    lstAnalysis.ItemHeight = 14;
    lstAnalysis.MultiSelect = true;
    lstAnalysis.Cursor = TCursor::crDrag;

    DesignCheck(chkShowAll, "chkShowAll", 24, 392, "  Fill out all fields in CSV",
                "Fill all fields in CSV output", true);
    chkShowAll.SetWidth(200);  // its caption is the longest; nothing stands to its right
    DesignButton(btnSave, "btnSave", 412, "Save to file ...", GlyphKind::Save);
    DesignButton(btnClear, "btnClear", 443, "Clear list", GlyphKind::Clear);
    DesignButton(btnOpen, "btnOpen", 381, "Open a DCS mission archive (.miz)", GlyphKind::Open);
    DesignButton(btnRepeat, "btnRepeat", 350, "Repeat archive", GlyphKind::Repeat);
    btnSave.OnClick = [this](TObject* s) { btnSaveClick(s); };
    btnClear.OnClick = [this](TObject* s) { btnClearClick(s); };
    btnOpen.OnClick = [this](TObject* s) { btnOpenClick(s); };
    btnRepeat.OnClick = [this](TObject* s) { btnRepeatClick(s); };

    dlgOpenMission.Name = "dlgOpenMission";
    dlgOpenMission.Filter = "DCSW mission file|*.miz";
    dlgOpenMission.Title = "Open a  DCS World mission archive";

    mnuMain.Name = "mnuMain";
    DesignItem(mnuFile, "mnuFile", "File", 0);
    DesignItem(mnuOpen, "mnuOpen", "Open", 'O');
    DesignItem(mnuRepeat, "mnuRepeat", "Repeat", 'R');
    DesignItem(N1, "N1", "-", 0);
    DesignItem(mnuSave, "mnuSave", "Save log", 'S');
    DesignItem(mnuClear, "mnuClear", "Clear", 'C');
    DesignItem(N2, "N2", "-", 0);
    DesignItem(mnuShowDescr, "mnuShowDescr", "Show description", 'D');
    DesignItem(mnuToggleWordWrap, "mnuToggleWordWrap", "Toggle word wrap", 'W');
    DesignItem(mnuHelp, "mnuHelp", "Help", 0);
    DesignItem(mnuInstructions, "mnuInstructions", "Instructions", 'I');
    DesignItem(mnuAbout, "mnuAbout", "About", 'A');
    DesignItem(mnuExit, "mnuExit", "Exit", 0);
    mnuOpen.OnClick = [this](TObject* s) { mnuOpenClick(s); };
    mnuRepeat.OnClick = [this](TObject* s) { mnuRepeatClick(s); };
    mnuSave.OnClick = [this](TObject* s) { mnuSaveClick(s); };
    mnuClear.OnClick = [this](TObject* s) { mnuClearClick(s); };
    mnuShowDescr.OnClick = [this](TObject* s) { mnuShowDescrClick(s); };
    mnuToggleWordWrap.OnClick = [this](TObject* s) { mnuToggleWordWrapClick(s); };
    mnuInstructions.OnClick = [this](TObject* s) { mnuInstructionsClick(s); };
    mnuAbout.OnClick = [this](TObject* s) { mnuAboutClick(s); };
    mnuExit.OnClick = [this](TObject* s) { mnuExitClick(s); };

    DesignCheck(chkReduceSpam, "chkReduceSpam", 24, 369, "  Reduce log output",
                "Reduce the log output", true);
    // Its handler hides the airbase box while log output is reduced.
    chkReduceSpam.OnClick = [this](TObject* s) { chkReduceSpamClick(s); };

    btnShowDescr.Name = "btnShowDescr";
    btnShowDescr.SetBounds(24, 8, 33, 33);
    btnShowDescr.Flat = true;
    // GroupIndex with AllowAllUp makes this a toggle that can stay up or down on its own; its Down
    // state decides in btnShowDescrClick whether the descriptions window is shown.
    btnShowDescr.GroupIndex = 1;
    btnShowDescr.AllowAllUp = true;
    btnShowDescr.Hint = "Display the mission descriptions form";
    btnShowDescr.ShowHint = true;
    btnShowDescr.Glyph = MakeGlyph(GlyphKind::ShowDescr, 24);
    btnShowDescr.NumGlyphs = 2;
    btnShowDescr.OnClick = [this](TObject* s) { btnShowDescrClick(s); };

    sglOnlyOne.Name = "sglOnlyOne";
    sglOnlyOne.SetIdentification("Talvora-155");

    DesignCheck(chkAirbaseInfo, "chkAirbaseInfo", 175, 369, "  Show airbase info",
                "Show/hide airbase info", false);

    // The scan writes to these controls through pointers; they are members declared before app, so
    // they outlive it.
    ScanView& ui = app.scan.ui;
    ui.lstAnalysis = &lstAnalysis;
    ui.barStatus = &barStatus;
    ui.chkReduceSpam = &chkReduceSpam;
    ui.chkAirbaseInfo = &chkAirbaseInfo;
    ui.chkShowAll = &chkShowAll;
    // These callbacks let the run code lock the window, show the hourglass and change the Repeat
    // hint without knowing this class.
    app.lockControls = [this](bool locked) { LockControls(locked); };
    app.busyCursor = [](bool busy) {
        Screen->SetCursor(busy ? TCursor::crHourGlass : TCursor::crDefault);
    };
    app.setRepeatHint = [this](const std::string& hint) { btnRepeat.Hint = hint; };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // Drops go to WMDropFiles; the second function lets the drop route ask beforehand whether a
    // drop would start a run.
    RouteDroppedFiles(
        *this, [this](const std::vector<std::string>& files) { WMDropFiles(files); },
        [this](const std::vector<std::string>& files) { return ::DropStartsRun(app, files); });
}

// Called by CreateTalvoraForms right after the descriptions window exists, so the scan can write
// the mission texts and titles there.
void TfrmMainMizCont::ConnectDescriptions(TfrmMizDescr& descr) {
    ScanView& ui = app.scan.ui;
    ui.memMission = &descr.memMission;
    ui.memBlues = &descr.memBlues;
    ui.memReds = &descr.memReds;
    ui.memNeutrals = &descr.memNeutrals;
    ui.lblMizName = &descr.lblMizName;
    ui.lblDateTime = &descr.lblDateTime;
    ui.lblTheatre = &descr.lblTheatre;
}

void TfrmMainMizCont::FormCreate(TObject*) {
    DragAcceptFiles(*this, true);
    // The saved options and bounds are read with the current bounds as the fallback; an empty
    // last-used folder falls back to the program folder, so the open dialog always gets a starting
    // folder.
    MainSettings s = ReadMainSettings(TalvoraIniPath(), BoundsOf(*this));
    PlaceWindow(*this, s.bounds);
    chkReduceSpam.SetChecked(s.reduceSpam);
    chkAirbaseInfo.SetChecked(s.showAirbase);
    chkShowAll.SetChecked(s.showAll);
    app.missionPath = s.lastUsed;
    if (app.missionPath.empty()) app.missionPath = ApplicationFolder();
    dlgOpenMission.InitialDir = app.missionPath;
    // The archive tool is searched for once per start; any lines the search reports go to the log.
    app.sevenZipExe = Find7ZipExe([this](std::string_view line) { app.scan.AddLog(line); });
}

// The descriptions window is closed first so its own handler saves its settings; then this
// window's bounds, the three options and the last mission folder are written.
void TfrmMainMizCont::FormClose(TObject*, TCloseAction&) {
    if (frmMizDescr) frmMizDescr->Close();
    WriteSettingsOnClose([&] {
        WriteMainSettings(TalvoraIniPath(),
                          {BoundsOf(*this), chkReduceSpam.Checked(), chkAirbaseInfo.Checked(),
                           chkShowAll.Checked(), app.missionPath});
    });
    DragAcceptFiles(*this, false);
}

// The listed controls and Exit are enabled or disabled together; the Show-description button and
// the other menu items are not in the list.
void TfrmMainMizCont::LockControls(bool locked) {
    TControl* controls[] = {&btnClear,      &btnSave,        &btnOpen,    &btnRepeat,
                            &chkReduceSpam, &chkAirbaseInfo, &chkShowAll, &lblVarnom};
    mnuExit.Enabled = !locked;
    for (TControl* c : controls)
        c->SetEnabled(!locked);
    Update();  // the run handles no input, so nothing else would show the change
}

// After a drop, the open dialog starts in the folder of the archive that was taken; a refused drop
// leaves missionPath, and so the dialog, as they were.
void TfrmMainMizCont::WMDropFiles(const std::vector<std::string>& files) {
    DropFiles(app, files);
    dlgOpenMission.InitialDir = app.missionPath;
}

void TfrmMainMizCont::btnOpenClick(TObject*) {
    TFormRun run(*this);  // drops meanwhile only beep, as during a drop's run
    std::optional<std::string> chosen;
    // A cancelled dialog leaves chosen empty, and OpenArchive then does nothing.
    if (dlgOpenMission.Execute()) chosen = dlgOpenMission.FileName;
    OpenArchive(app, chosen);
    dlgOpenMission.InitialDir = app.missionPath;
}

void TfrmMainMizCont::btnRepeatClick(TObject*) {
    // The same guard as Open, since Repeat also starts a run from a click.
    TFormRun run(*this);
    RepeatLastArchive(app);
}
void TfrmMainMizCont::btnSaveClick(TObject*) {
    SaveResults(app);
}
void TfrmMainMizCont::btnClearClick(TObject*) {
    ClearResults(app, true);
}

// This only follows the button's Down state, which the button or mnuShowDescrClick has already
// set. With the trace switch on, each toggle also runs the airbase self-test against the scan's
// data folder.
void TfrmMainMizCont::btnShowDescrClick(TObject*) {
    if (frmMizDescr) {
        if (btnShowDescr.Down())
            frmMizDescr->Show();
        else
            frmMizDescr->Hide();
    }
    if (app.scan.verboseTrace) RunAirbaseSelfTest(app.scan, AbDataFolder(app.scan));
}

// Open, Save and Clear forward the button's handler with the menu item as sender; Repeat clicks
// the button itself, and both paths reach the same TFormRun guard.
void TfrmMainMizCont::mnuOpenClick(TObject* s) {
    ForwardClick(btnOpen.OnClick, s);
}
void TfrmMainMizCont::mnuRepeatClick(TObject*) {
    btnRepeat.Click();
}
void TfrmMainMizCont::mnuSaveClick(TObject* s) {
    ForwardClick(btnSave.OnClick, s);
}
void TfrmMainMizCont::mnuClearClick(TObject* s) {
    ForwardClick(btnClear.OnClick, s);
}

// The menu flips the button's Down state first and then runs its click, so the button and the
// window's visibility stay in step.
void TfrmMainMizCont::mnuShowDescrClick(TObject*) {
    btnShowDescr.SetDown(!btnShowDescr.Down());
    btnShowDescr.Click();
}

// Mirrors the descriptions window's wrap button: it flips the button's state, then applies it to
// all four memos. It does nothing while that window does not exist.
void TfrmMainMizCont::mnuToggleWordWrapClick(TObject*) {
    if (!frmMizDescr) return;
    frmMizDescr->btnWordWrap.SetDown(!frmMizDescr->btnWordWrap.Down());
    frmMizDescr->btnWordWrapClick(&frmMizDescr->btnWordWrap);
}

void TfrmMainMizCont::mnuInstructionsClick(TObject*) {
    ShowInstructionsWindow(frmInstructions);
}

// The head comes from the shared helper with the version from the About window, or an empty string
// when that window does not exist; the fixed purpose and changes text follows.
std::string TfrmMainMizCont::AboutMessage() const {
    return AboutMessageHead("Ruvadid Idorazov Eduzovuvi",
                            frmAbout ? frmAbout->lblVersion.Caption : std::string()) +
           "\n"
           "Purpose: DCS mission file contents analysis.\n"
           "\n"
           "Latest changes:\n"
           " - NVG equipment evaluation for Heatblur's Phantom F-4E\n"
           "    (released with DCS-2.9.5.55300).\n"
           " - Corrections due to 'mission' file format changes by ED.\n"
           " - Map-related additions (Kola, Sinai, Afghanistan).\n"
           " - Minor log-related amendments.";
}

void TfrmMainMizCont::mnuAboutClick(TObject*) {
    ShowMessage(AboutMessage());
}
void TfrmMainMizCont::mnuExitClick(TObject*) {
    CloseMainWindow(*this);
}

// Airbase info is offered only while log output is not reduced; the box is hidden, not unchecked,
// so its checked value is still saved on close.
void TfrmMainMizCont::chkReduceSpamClick(TObject*) {
    chkAirbaseInfo.SetVisible(!chkReduceSpam.Checked());
}

void TfrmMainMizCont::lblVarnomClick(TObject*) {
    ShowAboutWindow(frmAbout);
}

void TfrmMainMizCont::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
    // The shift state is passed as three flags; MainKeyCommandFor maps the key to one command, and
    // None means the key is not handled.
    RunKeyCommand(MainKeyCommandFor(Key, Shift & ssShift, Shift & ssCtrl, Shift & ssAlt));
}

// Most commands click the matching button or menu item, so they take the same path as the mouse.
// The option commands flip the boxes directly. The trace and trk switches exist only as keys, with
// no control showing their state.
void TfrmMainMizCont::RunKeyCommand(MainKeyCommand command) {
    using C = MainKeyCommand;
    switch (command) {
        case C::None:
            break;
        case C::AboutMessage:
            mnuAbout.Click();
            break;
        case C::ToggleAirbase:
            chkAirbaseInfo.SetChecked(!chkAirbaseInfo.Checked());
            break;
        case C::Clear:
            btnClear.Click();
            break;
        case C::ShowDescr:
            mnuShowDescrClick(this);
            break;
        case C::ToggleShowAll:
            chkShowAll.SetChecked(!chkShowAll.Checked());
            break;
        case C::Instructions:
            mnuInstructions.Click();
            break;
        case C::Open:
            btnOpen.Click();
            break;
        case C::Repeat:
            btnRepeat.Click();
            break;
        case C::Save:
            btnSave.Click();
            break;
        case C::AboutWindow:
            lblVarnomClick(this);
            break;
        case C::WordWrap:
            mnuToggleWordWrapClick(this);
            break;
        case C::ToggleReduceSpam:
            chkReduceSpam.SetChecked(!chkReduceSpam.Checked());
            break;
        case C::ToggleTrace:
            // While this is on, btnShowDescrClick also runs the airbase self-test on every toggle
            // of the descriptions button.
            app.scan.verboseTrace = !app.scan.verboseTrace;
            break;
        case C::ToggleTrk:
            app.acceptTrk = !app.acceptTrk;
            break;
    }
}
