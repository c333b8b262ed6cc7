/*
 * Implements the LED controls, which all draw from one shared picture strip. The first TLED
 * constructed creates SharedLEDBitmap and registers itself in LED_List. Each destructor removes
 * its own LED, and the last one deletes the strip and resets the pointer, so a later LED loads the
 * strip again. The state and colour setters redraw and raise OnChangeState. TLEDLabel adds LED and
 * caption rectangles that are rebuilt on each resize or alignment change.
 */
#include "LED.h"

#include <algorithm>

#include "PaletteImages.h"
#include "SysUtils.h"

TLEDBitmap* SharedLEDBitmap = nullptr;

TLEDBitmap::TLEDBitmap() {
    RegisterPaletteImages();
    // A strip that cannot be loaded leaves the picture empty; the LEDs still run.
    if (LoadBitmapResource("LED_PICS", LED_Pics)) Trans_Color = LED_Pics.TransparentColor;
}

TLED::TLED(TComponent* owner, TControl* parent) : TGraphicControl(owner, parent) {
    if (!SharedLEDBitmap) SharedLEDBitmap = new TLEDBitmap;
    SharedLEDBitmap->LED_List.push_back(this);
    width_ = 12;
    height_ = 13;
}

TLED::~TLED() {
    // Marking the LED as being destroyed makes later SetState, SetColor and TLED::PaintLED calls
    // return at once.
    ComponentState |= csDestroying;
    auto& list = SharedLEDBitmap->LED_List;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) {
        delete SharedLEDBitmap;
        SharedLEDBitmap = nullptr;
    }
}

void TLED::SetState(bool value) {
    if ((ComponentState & csDestroying) || value == fLit) return;
    fLit = value;
    Invalidate();
    // In design mode the LED redraws but raises no OnChangeState.
    if (ComponentState & csDesigning) return;
    if (OnChangeState) OnChangeState(this);
}

void TLED::SetColor(TLEDColor value) {
    if ((ComponentState & csDestroying) || value == fColor) return;
    fColor = value;
    Invalidate();
    if (ComponentState & csDesigning) return;
    if (OnChangeState) OnChangeState(this);
}

bool TLED::ChangeState() {
    fLit = !fLit;
    Invalidate();
    if (OnChangeState) OnChangeState(this);
    return fLit;
}

TLEDColor TLED::ChangeColor() {
    // Wraps after blue: blue is 3, and (3 + 1) % 4 gives 0, which is red.
    fColor = static_cast<TLEDColor>((fColor + 1) % 4);
    Invalidate();
    if (OnChangeState) OnChangeState(this);
    return fColor;
}

void TLED::EnabledChanged() {
    if (OnChangeState) OnChangeState(this);
}

void TLED::SetBounds(int left, int top, int, int) {
    TGraphicControl::SetBounds(left, top, 12, 13);
}

TRect TLED::CurrentCell() const {
    // Column 0 or 1 for dark or lit, row by colour. A lit green LED takes LEDCell(1, 1), the
    // rectangle (12, 13, 24, 26); any disabled LED takes (0, 52, 12, 65).
    return Enabled() ? LEDCell(fLit ? 1 : 0, fColor) : LEDCell(0, 4);
}

void TLED::Paint(TCanvas& canvas) {
    PaintLED(canvas);
}

void TLED::PaintLED(TCanvas& canvas) {
    if (ComponentState & csDestroying) return;
    canvas.Brush.Color = ParentColor();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.BrushCopy(ClientRect(), SharedLEDBitmap->LED_Pics, CurrentCell(),
                     SharedLEDBitmap->Trans_Color);
}

TLEDLabel::TLEDLabel(TComponent* owner, TControl* parent) : TLED(owner, parent) {
    fAlignment = caRight;
    // Called from the TLEDLabel constructor, this reaches TLEDLabel::SetBounds, so the label keeps
    // 97 x 17 and is laid out at once instead of being forced to 12 x 13.
    SetBounds(left_, top_, 97, 17);
}

void TLEDLabel::SetAlignment(TCaptionAlignment value) {
    if (value == fAlignment) return;
    fAlignment = value;
    Invalidate();
    Layout();
}

void TLEDLabel::SetTransparent(bool value) {
    if (value == Transparent()) return;
    opaque_ = !value;
    Invalidate();
}

void TLEDLabel::TextChanged() {
    Invalidate();
}

void TLEDLabel::SetBounds(int left, int top, int width, int height) {
    // Goes straight to TGraphicControl, past TLED's fixed 12 x 13 size.
    TGraphicControl::SetBounds(left, top, width, height);
    Layout();
}

void TLEDLabel::Layout() {
    int w = width_, h = height_;
    // Centres the LED across the other axis. For the default 97 x 17 with caRight, y is (17 - 13)
    // / 2 = 2, so the LED takes (0, 2, 12, 15) and the text takes (15, 0, 97, 17), starting 3
    // pixels after the LED.
    int y = (h - 13) / 2, x = (w - 12) / 2;
    switch (fAlignment) {
        case caLeft:
            fLEDRect = Rect(w - 12, y, w, y + 13);
            fTextRect = Rect(0, 0, w - 15, h);
            break;
        case caRight:
            fLEDRect = Rect(0, y, 12, y + 13);
            fTextRect = Rect(15, 0, w, h);
            break;
        case caTop:
            fLEDRect = Rect(x, h - 13, x + 12, h);
            fTextRect = Rect(0, 0, w, h - 16);
            break;
        case caBottom:
            fLEDRect = Rect(x, 0, x + 12, 13);
            fTextRect = Rect(0, 16, w, h);
            break;
    }
}

void TLEDLabel::Paint(TCanvas& canvas) {
    canvas.Brush.Color = ParentColor();
    if (!Transparent()) {
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.FillRect(ClientRect());
    }
    PaintLED(canvas);
    PaintCaption(canvas);
}

void TLEDLabel::PaintLED(TCanvas& canvas) {
    canvas.Brush.Color = ParentColor();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.BrushCopy(fLEDRect, SharedLEDBitmap->LED_Pics, CurrentCell(),
                     SharedLEDBitmap->Trans_Color);
}

void TLEDLabel::PaintCaption(TCanvas& canvas) {
    canvas.Font = Font;
    canvas.Brush.Style = TBrushStyle::bsClear;
    const std::string text = Utf8Prefix(Caption, 255);  // characters, not bytes
    unsigned flags = fAlignment == caTop      ? DT_CENTER | DT_BOTTOM | DT_SINGLELINE
                     : fAlignment == caBottom ? DT_CENTER | DT_SINGLELINE
                                              : DT_VCENTER | DT_SINGLELINE;
    if (!Enabled()) {
        // A disabled caption is drawn twice: first in the highlight colour one pixel down and
        // right, then in the shadow colour at its own place, which gives an engraved look.
        TRect shifted = fTextRect;
        shifted.Left += 1;
        shifted.Right += 1;
        shifted.Top += 1;
        shifted.Bottom += 1;
        canvas.Font.Color = clBtnHighlight;
        canvas.DrawText(text, shifted, flags);
        canvas.Font.Color = clBtnShadow;
        canvas.Brush.Style = TBrushStyle::bsClear;
    }
    canvas.DrawText(text, fTextRect, flags);
}
