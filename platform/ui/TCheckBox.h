// A check box. A change of Checked runs OnClick, whether the user or the program made it;
// a mouse click toggles the box (OnClick) and then runs OnMouseUp, the space bar toggles
// it without a mouse event.
#pragma once

#include <string>

#include "Controls.h"

class TCheckBox : public TControl {
  public:
    using TControl::TControl;
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    void UserKeyPress(WORD key, TShiftState shift) override;

  protected:
    void ClickReaction() override { SetChecked(!checked_); }

  private:
    bool checked_ = false;
};
