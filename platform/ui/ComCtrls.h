// Page controls and their tab sheets (the status bar is in TStatusBar.h).
#pragma once

#include "Controls.h"
#include "TStatusBar.h"

class TPageControl;

// A page; its parent is its page control, its Caption the tab's text.
class TTabSheet : public TControl {
  public:
    TTabSheet(TComponent* owner, TPageControl* pageControl);
    TPageControl* PageControl() const { return pageControl_; }
    int PageIndex() const;

  private:
    TPageControl* pageControl_;
};

// Shows one of its pages. Setting ActivePage runs no event; a user's choice of a tab
// runs OnChanging (which may refuse) and OnChange.
class TPageControl : public TControl {
  public:
    using TControl::TControl;
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return active_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

    TNotifyEvent OnChange;
    std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
    void UserSelectPage(int index);

  private:
    TTabSheet* active_ = nullptr;
    friend class TTabSheet;
};
