// A list box with a check box on every item.
#pragma once

#include <vector>

#include "Controls.h"
#include "TStringList.h"

class TCheckListBox : public TControl {
  public:
    using TControl::TControl;
    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    // Items without a stored mark are unchecked. Setting a mark runs no event.
    bool Checked(int index) const;
    void SetChecked(int index, bool value);
    int ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }
    void SetItemIndex(int index) { itemIndex_ = index; }
    int ItemHeight = 13;
    void Clear();

    TNotifyEvent OnClickCheck;
    // The user toggles an item's box: the mark flips, then OnClickCheck.
    void UserToggle(int index);

  private:
    TStringList items_;
    std::vector<bool> checked_;
    int itemIndex_ = -1;
};
