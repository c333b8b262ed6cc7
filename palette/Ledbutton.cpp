/*
 * Tracks a left press: MouseDown saves the state, MouseMove restores it and drops the press once
 * the pointer leaves fRect, and MouseUp clicks only if the press survived.
 */
#include "Ledbutton.h"

void TLEDButton::MouseDown(TMouseButton button, TShiftState, int, int) {
    if (!fActive || button != TMouseButton::mbLeft) return;
    fSavedState = fState;
    fPressed = true;
    if (fMode == ledAuto) fState = !fState;
    Invalidate();
}

void TLEDButton::MouseMove(TShiftState, int x, int y) {
    if (!fActive || !fPressed) return;
    // Half-open bounds: with Width 20, x = 19 stays inside and x = 20 leaves.
    if (x >= fRect.Left && x < fRect.Right && y >= fRect.Top && y < fRect.Bottom) return;
    fState = fSavedState;
    fPressed = false;
    Invalidate();
}

void TLEDButton::MouseUp(TMouseButton button, TShiftState, int, int) {
    if (!fActive || button != TMouseButton::mbLeft) return;
    if (fPressed) Click();  // the handler still sees the button pressed
    fPressed = false;
    Invalidate();
}

void TLEDButton::BoundsChanged() {
    if (!fActive) return;
    fRect = Rect(0, 0, Width(), Height());
    Invalidate();
}
