// The required-modules dialog: a checked list and two answers. Nothing fills or shows it;
// every run empties its list.
#pragma once

#include "Buttons.h"
#include "CheckLst.h"
#include "Forms.h"
#include "TLabel.h"

class TfrmReqMods : public TForm {
  public:
    explicit TfrmReqMods(TComponent* owner = nullptr);
    TCheckListBox chkReqMods{this};
    TSpeedButton btnNoChange{this};
    TSpeedButton btnRemoveChecked{this};
    TSpeedButton btnCheckAll{this};
    TSpeedButton btnUncheckAll{this};
    TLabel lblTitle{this};
};

extern TfrmReqMods* frmReqMods;

void btnCheckAllClick(TfrmReqMods& d);
void btnUncheckAllClick(TfrmReqMods& d);
// "Do Not Change": the list is emptied and the answer is cancel.
void btnNoChangeClick(TfrmReqMods& d);
// "Neutralize checked": the answer is OK; the list stays as it is.
void btnRemoveCheckedClick(TfrmReqMods& d);
