// Push buttons and speed buttons.
#pragma once

#include "Controls.h"

// A push button. A click (user or Click()) first hands ModalResult to its form, then runs
// OnClick.
class TButton : public TControl {
  public:
    using TControl::TControl;
    int ModalResult = 0;
    bool Default = false;
    bool Cancel = false;
    void Click() override;
};

// A flat tool button with a glyph. With a GroupIndex it is a toggle whose Down state stays:
// a user click presses it (releasing the others of its group on the same parent) or, when
// AllowAllUp, releases it again, and then runs OnClick. SetDown and Click() from code do
// not toggle: SetDown runs no event, Click() only OnClick.
class TSpeedButton : public TControl {
  public:
    using TControl::TControl;
    bool Down() const { return down_; }
    void SetDown(bool value);
    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Flat = false;
    // The glyph holds NumGlyphs cells side by side: normal, then disabled.
    TBitmap Glyph;
    int NumGlyphs = 1;
    int Margin = -1;
    int Spacing = 4;

  protected:
    void ClickReaction() override;

  private:
    bool down_ = false;
};
