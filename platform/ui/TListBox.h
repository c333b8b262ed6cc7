// A list box: its items, caret and selection. Setting ItemIndex moves the caret and scrolls
// its item into view; it never selects anything. No setter runs an event; a user click
// selects and runs OnClick. Emptying the items, by Clear() or Items().Clear(), drops the
// selection and the caret with them; lines put or deleted one by one keep the marks by
// place, which the desktop drops for the lines it sees change.
#pragma once

#include <vector>

#include "Controls.h"
#include "TStringList.h"

class TListBox : public TControl {
  public:
    using TControl::TControl;
    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    // -1 when there is no caret or it lies past the items.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool MultiSelect = false;
    int ItemHeight = 13;

    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    void SelectAll();
    // Empties items, selection and caret.
    void Clear();

    // A click on an item: with Ctrl in a multi-select list it toggles that item, otherwise
    // it selects only that item; the caret moves there; then OnClick.
    void UserSelect(int index, TShiftState shift = 0);
    // Increases whenever the caret was set, so the backend scrolls once per request.
    unsigned ScrollRequests() const { return scrollRequests_; }

  private:
    TStringList items_;
    int itemIndex_ = -1;
    std::vector<bool> selected_;
    unsigned scrollRequests_ = 0;
    unsigned marksOf_ = 0;  // the items' Clears() the caret and selection were made for

    bool MarksCurrent() const { return marksOf_ == items_.Clears(); }
    void RenewMarks();
};
