/*
 * Lays out the required-modules dialog (its checked list, title and four glyph buttons) with fixed
 * bounds and anchors, and wires each button's OnClick to a free function that takes the dialog by
 * reference. Those functions act only on the list's check states and on ModalResult, which is what
 * the caller of the dialog reads back.
 */
#include "ReqMods.h"

#include "Dialogs.h"
#include "NvgPictures.h"

TfrmReqMods* frmReqMods = nullptr;

namespace {

// Shared setup of the four speed buttons: each gets bounds, caption, hint with ShowHint on,
// anchors and glyph, plus the same NumGlyphs, margin and spacing.
void Button(TSpeedButton& b, int left, int top, int width, int height, const char* caption,
            const char* hint, TAnchors anchors, const TBitmap& glyph) {
    b.SetBounds(left, top, width, height);
    b.Caption = caption;
    b.Hint = hint;
    b.ShowHint = true;
    b.Anchors = anchors;
    b.Glyph = glyph;
    b.NumGlyphs = 2;
    b.Margin = 7;
    b.Spacing = 7;
}

}  // namespace

TfrmReqMods::TfrmReqMods(TComponent* owner) : TForm(owner) {
    Name = "frmReqMods";
    Caption = "Required Modules Configuration";
    BorderIcons = 0;
    Constraints.MinWidth = 351;
    Constraints.MinHeight = 329;
    SetLeft(584);
    SetTop(291);
    SetClientWidth(335);
    SetClientHeight(290);
    chkReqMods.SetBounds(16, 32, 298, 153);
    chkReqMods.ItemHeight = 13;
    // Anchored on all four sides, the list stretches with the window while the buttons keep to
    // their bottom corners.
    chkReqMods.Anchors = akLeft | akTop | akRight | akBottom;
    Button(btnNoChange, 176, 240, 137, 33, "Do Not Change",
           "Do not make changes to the 'required modules' list", akRight | akBottom, ClearGlyph());
    Button(btnRemoveChecked, 16, 240, 137, 33, "Neutralize checked",
           "Remove the checked modules from the 'required modules' list", akLeft | akBottom,
           SaveGlyph());
    Button(btnCheckAll, 16, 192, 105, 25, "Check All", "", akLeft | akBottom, CheckGlyph(true));
    Button(btnUncheckAll, 208, 192, 105, 25, "Uncheck All", "", akRight | akBottom,
           CheckGlyph(false));
    lblTitle.SetBounds(16, 16, 201, 13);
    lblTitle.Caption = "Active entries in the Required Modules List";

    btnCheckAll.OnClick = [this](TObject*) { btnCheckAllClick(*this); };
    btnUncheckAll.OnClick = [this](TObject*) { btnUncheckAllClick(*this); };
    btnNoChange.OnClick = [this](TObject*) { btnNoChangeClick(*this); };
    btnRemoveChecked.OnClick = [this](TObject*) { btnRemoveCheckedClick(*this); };
}

void btnCheckAllClick(TfrmReqMods& d) {
    // Only items whose state differs are set, so items already checked are left untouched.
    for (int i = 0; i < d.chkReqMods.Items().Count(); ++i)
        if (!d.chkReqMods.Checked(i)) d.chkReqMods.SetChecked(i, true);
}

void btnUncheckAllClick(TfrmReqMods& d) {
    for (int i = 0; i < d.chkReqMods.Items().Count(); ++i)
        if (d.chkReqMods.Checked(i)) d.chkReqMods.SetChecked(i, false);
}

void btnNoChangeClick(TfrmReqMods& d) {
    d.chkReqMods.Clear();
    d.ModalResult = mrCancel;
}

void btnRemoveCheckedClick(TfrmReqMods& d) {
    d.ModalResult = mrOk;
}
