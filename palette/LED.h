// LED indicators: TLED, a 12 x 13 LED lit or dark in one of four colours, and TLEDLabel, an
// LED with a caption beside, above or below it. All LEDs draw from one picture strip,
// held while at least one LED exists.
#pragma once

#include <cstdint>
#include <vector>

#include "Controls.h"

enum TLEDColor : std::uint8_t { lcRed, lcGreen, lcYellow, lcBlue };
enum TCaptionAlignment : std::uint8_t { caLeft, caRight, caTop, caBottom };

class TLED;

// The picture strip: 2 columns (dark, lit) by 5 rows (the four colours, then disabled) of
// 12 x 13 cells, from the bitmap resource "LED_PICS".
struct TLEDBitmap {
    TLEDBitmap();
    TBitmap LED_Pics;
    std::vector<TLED*> LED_List;
    TColor Trans_Color = clNone;
};

// The strip shared by every LED; nullptr while no LED exists.
extern TLEDBitmap* SharedLEDBitmap;

// The cell of column col and row row in the strip.
inline TRect LEDCell(int col, int row) {
    return Rect(12 * col, 13 * row, 12 * col + 12, 13 * row + 13);
}

class TLED : public TGraphicControl {
  public:
    explicit TLED(TComponent* owner = nullptr, TControl* parent = nullptr);
    ~TLED() override;

    bool Lit() const { return fLit; }
    void SetState(bool value);
    void SetLit(bool value) { SetState(value); }
    TLEDColor Color() const { return fColor; }
    void SetColor(TLEDColor value);
    // Inverts Lit, draws and raises OnChangeState; returns the new state.
    bool ChangeState();
    // Steps to the next colour (red, green, yellow, blue, red), draws and raises
    // OnChangeState; returns the new colour.
    TLEDColor ChangeColor();

    TNotifyEvent OnChangeState;

    // An LED always measures 12 x 13.
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(TCanvas& canvas) override;
    virtual void PaintLED(TCanvas& canvas);
    // The strip cell the LED shows now: row 4, column 0 while disabled.
    TRect CurrentCell() const;

  protected:
    void EnabledChanged() override;
    bool fLit = false;
    TLEDColor fColor = lcRed;
    bool opaque_ = true;
};

class TLEDLabel : public TLED {
  public:
    explicit TLEDLabel(TComponent* owner = nullptr, TControl* parent = nullptr);

    TCaptionAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TCaptionAlignment value);
    bool Transparent() const { return !opaque_; }
    void SetTransparent(bool value);
    TRect LEDRect() const { return fLEDRect; }
    TRect TextRect() const { return fTextRect; }

    // A label keeps any size and lays itself out anew.
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(TCanvas& canvas) override;
    void PaintLED(TCanvas& canvas) override;
    // Draws up to 255 characters of the caption.
    virtual void PaintCaption(TCanvas& canvas);

  protected:
    // A new caption must be drawn.
    void TextChanged() override;

  private:
    void Layout();
    TCaptionAlignment fAlignment = caRight;
    TRect fLEDRect;
    TRect fTextRect;
};
