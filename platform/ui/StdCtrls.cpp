// Behaviour of the standard controls: check boxes, list boxes, buttons, pages.
#include <algorithm>

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "TCheckBox.h"
#include "TListBox.h"
#include "TMemo.h"

void TCheckBox::SetChecked(bool value) {
    // Setting the current value runs nothing, so OnClick fires only on a real change.
    if (value == checked_) return;
    checked_ = value;
    Invalidate();
    // OnClick runs for a program change just as for a user change.
    Click();
}

void TCheckBox::UserKeyPress(WORD key, TShiftState) {
    if (key != VK_SPACE || !Showing() || !EffectivelyEnabled()) return;
    RunGuarded([&] { SetChecked(!checked_); });
}

// Marks made before the items were last emptied belong to lines that are gone.
void TListBox::RenewMarks() {
    // The marks are current while the items have not been emptied since they were made.
    if (MarksCurrent()) return;
    selected_.clear();
    itemIndex_ = -1;
    // Remembers which emptying the new, empty marks belong to.
    marksOf_ = items_.Clears();
}

int TListBox::ItemIndex() const {
    // A caret past the items reports -1 but is kept; for example, itemIndex_ 5 with 3 items gives
    // -1 until the list grows again.
    return MarksCurrent() && itemIndex_ < items_.Count() ? itemIndex_ : -1;
}

void TListBox::SetItemIndex(int index) {
    RenewMarks();
    // Values below -1 are clamped, but there is no upper clamp; ItemIndex() hides a caret that
    // lies past the items.
    itemIndex_ = index < -1 ? -1 : index;
    // Each call counts as one scroll request, even when the index is unchanged.
    ++scrollRequests_;
    Invalidate();
}

bool TListBox::Selected(int index) const {
    return MarksCurrent() && index >= 0 && index < items_.Count() &&
           index < static_cast<int>(selected_.size()) && selected_[index];
}

void TListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= items_.Count()) return;
    RenewMarks();
    // In a single-select list, selecting one item drops all the others, while deselecting leaves
    // the rest alone.
    if (!MultiSelect && value) selected_.clear();
    // The vector grows lazily, and missing entries count as unselected.
    if (static_cast<int>(selected_.size()) <= index) selected_.resize(index + 1, false);
    selected_[index] = value;
    Invalidate();
}

int TListBox::SelCount() const {
    int n = 0;
    for (int i = 0; i < items_.Count(); ++i)
        n += Selected(i);
    return n;
}

void TListBox::SelectAll() {
    RenewMarks();
    // A single-select list ignores SelectAll.
    if (MultiSelect) selected_.assign(items_.Count(), true);
}

void TListBox::Clear() {
    items_.Clear();
    // Emptying the items makes the marks stale, so they are dropped at once.
    RenewMarks();
    Invalidate();
}

void TListBox::UserSelect(int index, TShiftState shift) {
    if (!Showing() || !EffectivelyEnabled() || index < 0 || index >= items_.Count()) return;
    RenewMarks();
    if (MultiSelect && (shift & ssCtrl)) {
        SetSelected(index, !Selected(index));
    } else {
        // A plain click clears every other selection, even in a multi-select list.
        selected_.clear();
        SetSelected(index, true);
    }
    // Moves the caret directly, without the scroll request that SetItemIndex adds.
    itemIndex_ = index;
    RunGuarded([&] { Click(); });
}

void TButton::Click() {
    // A button with a ModalResult hands it to its form before OnClick runs.
    if (ModalResult != 0)
        if (TForm* form = ParentForm()) form->ModalResult = ModalResult;
    TControl::Click();
}

void TSpeedButton::SetDown(bool value) {
    if (value == down_) return;
    down_ = value;
    Invalidate();
}

void TSpeedButton::ClickReaction() {
    if (GroupIndex != 0) {
        // For a grouped button that is up, pressing it puts it down and releases every sibling
        // under the same parent with the same GroupIndex.
        if (!down_) {
            if (Parent())
                for (TControl* c : Parent()->Controls())
                    if (auto* b = dynamic_cast<TSpeedButton*>(c))
                        if (b != this && b->GroupIndex == GroupIndex) b->SetDown(false);
            SetDown(true);
        } else if (AllowAllUp) {
            SetDown(false);
        }
    }
    Click();
}

TTabSheet::TTabSheet(TComponent* owner, TPageControl* pageControl)
    : TControl(owner, pageControl), pageControl_(pageControl) {
    // A page fills its page control below the tabs and follows its size.
    Anchors = akLeft | akTop | akRight | akBottom;
    if (!pageControl_) return;
    // For example, a 300x200 page control gives a page at (2,24) sized 296x174.
    SetBounds(2, 24, pageControl_->Width() - 4, pageControl_->Height() - 26);
    // The first page created becomes the active one.
    if (!pageControl_->active_) pageControl_->active_ = this;
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    // The index counts only tab sheets among the page control's children.
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this) return i;
    return -1;
}

int TPageControl::PageCount() const {
    int n = 0;
    for (TControl* c : Controls())
        n += dynamic_cast<TTabSheet*>(c) != nullptr;
    return n;
}

TTabSheet* TPageControl::Pages(int index) const {
    int n = 0;
    for (TControl* c : Controls())
        if (auto* page = dynamic_cast<TTabSheet*>(c))
            if (n++ == index) return page;
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page belonging to another page control is ignored, while nullptr clears the active page.
    if (page && page->PageControl() != this) return;
    active_ = page;
    Invalidate();
}

void TPageControl::UserSelectPage(int index) {
    TTabSheet* page = Pages(index);
    if (!page || page == active_ || !Showing() || !EffectivelyEnabled()) return;
    RunGuarded([&] {
        bool allow = true;
        // OnChanging can veto the change by setting allow to false, and then neither the page nor
        // OnChange changes.
        if (OnChanging) OnChanging(this, allow);
        if (!allow) return;
        SetActivePage(page);
        if (OnChange) OnChange(this);
    });
}

bool TCheckListBox::Checked(int index) const {
    return index >= 0 && index < items_.Count() && index < static_cast<int>(checked_.size()) &&
           checked_[index];
}

void TCheckListBox::SetChecked(int index, bool value) {
    if (index < 0 || index >= items_.Count()) return;
    // The check vector grows lazily, and missing entries count as unchecked.
    if (static_cast<int>(checked_.size()) <= index) checked_.resize(index + 1, false);
    checked_[index] = value;
    Invalidate();
}

void TCheckListBox::Clear() {
    items_.Clear();
    checked_.clear();
    itemIndex_ = -1;
    Invalidate();
}

void TCheckListBox::UserToggle(int index) {
    if (!Showing() || !EffectivelyEnabled() || index < 0 || index >= items_.Count()) return;
    // Toggles the box before OnClickCheck runs, so the handler sees the new state.
    SetChecked(index, !Checked(index));
    itemIndex_ = index;
    RunGuarded([&] {
        if (OnClickCheck) OnClickCheck(this);
    });
}

TStringList TMemo::DisplayedLines() const {
    const auto& rows = Application->Backend.memoRows;
    // Falls back to the stored lines when there is no word wrap, no lines, or no backend row hook.
    if (!WordWrap || lines_.Empty() || !rows) return lines_;
    TStringList shown;
    for (const std::string& row : rows(*this))
        shown.Add(row);
    return shown;
}
