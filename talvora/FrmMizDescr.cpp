/*
 * Builds the Mission Descriptions window: four read-only memos on tabs for the mission and each
 * side's tasking, and three title labels. The main window's scan fills these through the pointers
 * that ConnectDescriptions hands it. Creation restores the bounds and word wrap from the settings
 * file, and closing saves them. The window's visibility is tied to the main window's
 * Show-description button: closing this window releases that button, and Ctrl+Alt+D here hides the
 * window through that button's handler.
 */
#include "FrmMizDescr.h"

#include "FrmMainMizCont.h"
#include "Glyphs.h"
#include "MainSettings.h"
#include "TalvoraIni.h"

TfrmMizDescr* frmMizDescr = nullptr;

namespace {

// Every memo gets the same box, scrollbar and fixed-pitch font, and starts with its own name as
// its one line.
void DesignMemo(TMemo& memo, const char* name) {
    memo.Name = name;
    memo.SetBounds(16, 19, 613, 278);
    memo.Anchors = akLeft | akTop | akRight | akBottom;
    memo.ReadOnly = true;
    memo.ScrollBars = TScrollStyle::ssVertical;
    memo.Font.Name = "Consolas";
    memo.Font.Height = -12;
    memo.Lines().Add(name);
}

// Title labels sit below the tabs at a fixed width and are anchored to the bottom so they stay
// under the tabs on resize; each caption starts as the label's name.
void DesignTitle(TLabel& label, const char* name, int top) {
    label.Name = name;
    label.Caption = name;
    label.AutoSize = false;
    label.SetBounds(36, top, 525, 14);
    label.Anchors = akLeft | akRight | akBottom;
    label.Font.Name = "Consolas";
    label.Font.Height = -12;
}

}  // namespace

TfrmMizDescr::TfrmMizDescr(TComponent* owner) : TForm(owner) {
    Name = "frmMizDescr";
    Caption = "Mission Descriptions";
    SetClientWidth(685);
    SetClientHeight(462);
    BorderIcons = biSystemMenu;
    Constraints.MinWidth = 701;
    Constraints.MinHeight = 501;
    Font.Height = -11;
    KeyPreview = true;

    tabPages.Name = "tabPages";
    tabPages.SetBounds(16, 16, 653, 345);
    tabPages.Anchors = akLeft | akTop | akRight | akBottom;
    tabPages.Font.Name = "Consolas";
    tabPages.Font.Height = -12;
    tabMission.Name = "tabMission";
    tabMission.Caption = "Mission Description";
    tabBlues.Name = "tabBlues";
    tabBlues.Caption = "Blues Tasking";
    tabReds.Name = "tabReds";
    tabReds.Caption = "Reds Tasking";
    tabNeutrals.Name = "tabNeutrals";
    tabNeutrals.Caption = "Neutrals Tasking";
    // All four sheets get the same box inside the page control.
    for (TTabSheet* tab : {&tabMission, &tabBlues, &tabReds, &tabNeutrals})
        tab->SetBounds(4, 24, 645, 317);
    // The Blues tab is active at design time; FormCreate switches to the mission tab.
    tabPages.SetActivePage(&tabBlues);

    DesignMemo(memMission, "memMission");
    DesignMemo(memBlues, "memBlues");
    DesignMemo(memReds, "memReds");
    DesignMemo(memNeutrals, "memNeutrals");

    btnSaveAsText.Name = "btnSaveAsText";
    btnSaveAsText.SetBounds(577, 384, 33, 33);
    btnSaveAsText.Flat = true;
    btnSaveAsText.Hint = "Save descriptions";
    btnSaveAsText.ShowHint = true;
    btnSaveAsText.Anchors = akRight | akBottom;
    btnSaveAsText.Glyph = MakeGlyph(GlyphKind::SaveText, 24);
    btnSaveAsText.NumGlyphs = 2;
    btnSaveAsText.SetVisible(false);
    btnSaveAsText.OnClick = [this](TObject* s) { btnSaveAsTextClick(s); };

    btnWordWrap.Name = "btnWordWrap";
    btnWordWrap.SetBounds(616, 384, 33, 33);
    btnWordWrap.Flat = true;
    btnWordWrap.Hint = "Toggle word wrap";
    btnWordWrap.ShowHint = true;
    btnWordWrap.Anchors = akRight | akBottom;
    // GroupIndex with AllowAllUp makes this a toggle whose Down state is the one word wrap setting
    // for all four memos.
    btnWordWrap.GroupIndex = 11;
    btnWordWrap.AllowAllUp = true;
    btnWordWrap.Glyph = MakeGlyph(GlyphKind::WordWrap, 24);
    btnWordWrap.NumGlyphs = 2;
    btnWordWrap.OnClick = [this](TObject* s) { btnWordWrapClick(s); };

    barDescription.Name = "barDescription";
    barDescription.SimplePanel = false;

    DesignTitle(lblMizName, "lblMizName", 378);
    DesignTitle(lblDateTime, "lblDateTime", 400);
    DesignTitle(lblTheatre, "lblTheatre", 420);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TfrmMizDescr::FormCreate(TObject*) {
    DescrSettings d = ReadDescrSettings(TalvoraIniPath(), BoundsOf(*this));
    PlaceWindow(*this, d.bounds);
    btnWordWrap.SetDown(d.wordWrap);
    // The handler is called directly so that the restored Down state reaches the memos at once.
    btnWordWrapClick(&btnWordWrap);
    tabPages.SetActivePage(&tabMission);
}

// This reads Down rather than flipping it, so callers set Down first, as FormCreate, FormKeyDown
// and the main window's menu do.
void TfrmMizDescr::btnWordWrapClick(TObject*) {
    for (TMemo* memo : {&memMission, &memBlues, &memReds, &memNeutrals})
        memo->WordWrap = btnWordWrap.Down();
}

void TfrmMizDescr::FormShow(TObject*) {}

// This releases the main window's button so it matches the window being gone; closing is never
// refused.
void TfrmMizDescr::FormCloseQuery(TObject*, bool& CanClose) {
    if (frmMainMizCont) frmMainMizCont->btnShowDescr.SetDown(false);
    CanClose = true;
}

// Saves the bounds and the word wrap state on every close, for FormCreate to restore next time.
void TfrmMizDescr::FormClose(TObject*, TCloseAction&) {
    WriteSettingsOnClose([&] {
        WriteDescrSettings(TalvoraIniPath(), {BoundsOf(*this), btnWordWrap.Down()});
    });
}

// Only Ctrl+Alt combinations are handled here. D releases the main window's Show-description
// button and runs its handler, which hides this window; W flips word wrap as a click on the button
// would.
void TfrmMizDescr::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
    if (!(Shift & ssCtrl) || !(Shift & ssAlt)) return;
    if (Key == 'D' && frmMainMizCont) {
        frmMainMizCont->btnShowDescr.SetDown(false);
        frmMainMizCont->btnShowDescr.Click();
    } else if (Key == 'W') {
        btnWordWrap.SetDown(!btnWordWrap.Down());
        btnWordWrap.Click();
    }
}

void TfrmMizDescr::btnSaveAsTextClick(TObject*) {
    ShowMessage(" ... to be implemented ... ");
}
