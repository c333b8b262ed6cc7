// The required-modules dialog: a checked list and two answers. Nothing fills or shows it
// yet; the run empties its list.
#pragma once

#include <string>
#include <vector>

struct TfrmReqMods {
    struct Item {
        std::string text;
        bool checked = false;
    };
    std::vector<Item> chkReqMods;
    int ModalResult = 0;  // TModalResult
};

void btnCheckAllClick(TfrmReqMods& d);
void btnUncheckAllClick(TfrmReqMods& d);
// "Do Not Change": the list is emptied and the answer is cancel.
void btnNoChangeClick(TfrmReqMods& d);
// "Neutralize checked": the answer is OK; the list stays as it is.
void btnRemoveCheckedClick(TfrmReqMods& d);
