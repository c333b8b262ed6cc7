// Headless list box: its items, caret and selection, drawn by the desktop backend.
#pragma once

#include <vector>

#include "TStringList.h"

class TListBox {
public:
    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    // Moving the caret scrolls its item into view; it never selects anything.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index) { itemIndex_ = index; }
    bool MultiSelect = false;
    bool Enabled = true;

private:
    TStringList items_;
    int itemIndex_ = -1;
};
