// The LED push button's mouse and size handlers. Nothing creates one; only the handlers
// are kept, with the fields they use.
#pragma once

#include "Controls.h"
#include "PackageTypes.h"

class TLEDButton : public TControl {
  public:
    using TControl::TControl;

    // While false the button ignores the mouse and size changes.
    bool fActive = true;
    // The LED's on/off state; a press in ledAuto mode inverts it.
    bool fState = false;
    led_modi fMode = ledAuto;

    bool Pressed() const { return fPressed; }
    TRect ButtonRect() const { return fRect; }

    // A left press keeps the state to restore, marks the button pressed and, in ledAuto
    // mode, inverts the state.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // Leaving the button while pressed takes the press back.
    void MouseMove(TShiftState shift, int x, int y);
    // Releasing the left button over a press still held raises OnClick.
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  protected:
    void BoundsChanged() override;

  private:
    bool fPressed = false;
    bool fSavedState = false;
    TRect fRect;
};
