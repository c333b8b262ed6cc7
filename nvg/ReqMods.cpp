/*
 * Handlers of the required-modules dialog: two set every item's check, and two set ModalResult,
 * with only the cancel answer emptying the list.
 */
#include "ReqMods.h"

#include "Dialogs.h"

void btnCheckAllClick(TfrmReqMods& d) {
    for (TfrmReqMods::Item& item : d.chkReqMods)
        item.checked = true;
}

void btnUncheckAllClick(TfrmReqMods& d) {
    for (TfrmReqMods::Item& item : d.chkReqMods)
        item.checked = false;
}

void btnNoChangeClick(TfrmReqMods& d) {
    d.chkReqMods.clear();
    d.ModalResult = mrCancel;
}

void btnRemoveCheckedClick(TfrmReqMods& d) {
    d.ModalResult = mrOk;
}
