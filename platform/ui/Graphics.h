// Colours, fonts, pixel bitmaps and the canvas graphic controls paint on. A canvas draws
// into a bitmap; text is kept as a list of drawn texts, which the desktop backend renders
// with its own fonts and tests read back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// 0x00RRGGBB for real colours; system colours have the top byte set.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0xFF0000, clGreen = 0x008000,
                 clBlue = 0x0000FF, clYellow = 0xFFFF00, clGray = 0x808080, clNone = 0x1FFFFFFF;
constexpr TColor clBtnFace = 0xFF000001, clBtnHighlight = 0xFF000002, clBtnShadow = 0xFF000003,
                 cl3DDkShadow = 0xFF000004, cl3DLight = 0xFF000005, clWindow = 0xFF000006,
                 clWindowText = 0xFF000007;
// The real colour of a system colour (a fixed light theme).
TColor ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;  // negative: pixel height of the characters
    TColor Color = clWindowText;
    unsigned Style = 0;
    int PixelHeight() const { return Height < 0 ? -Height : Height; }
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}

// Pixels as 0x00RRGGBB, row by row.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    TColor TransparentColor = clNone;

    void SetSize(int width, int height, TColor fill = clWhite);
    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t Pixel(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
    void SetPixel(int x, int y, std::uint32_t rgb);
};

// A speed button's two-cell glyph: the picture, then its whole shape (every pixel not of
// the picture's transparent colour) in one grey for the disabled state.
TBitmap WithDisabledCell(const TBitmap& picture);

// A picture kept as encoded bytes (JPEG); the desktop backend decodes it.
struct TPicture {
    std::string Format;  // "jpeg" or ""
    std::vector<unsigned char> Data;
    void LoadFromFile(const std::string& path);  // raises Exception when unreadable
    void LoadFromMemory(const unsigned char* bytes, size_t size, std::string format);
    bool Empty() const { return Data.empty(); }
};

enum class TBrushStyle { bsSolid, bsClear };

// DrawText flags as the platform defines them.
constexpr unsigned DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                   DT_SINGLELINE = 0x20;

struct TCanvasText {
    TRect rect;
    std::string text;
    unsigned flags;
    TColor color;
    TFont font;
};

class TCanvas {
  public:
    explicit TCanvas(TBitmap& target) : target_(target) {}
    struct {
        TColor Color = clBtnFace;
        TBrushStyle Style = TBrushStyle::bsSolid;
    } Brush;
    TFont Font;

    void FillRect(const TRect& r);
    // Copies a cell of source onto dest (same size, no scaling); pixels of the transparent
    // colour take the brush colour.
    void BrushCopy(const TRect& dest, const TBitmap& source, const TRect& src, TColor transparent);
    void DrawText(const std::string& text, const TRect& r, unsigned flags);

    const std::vector<TCanvasText>& Texts() const { return texts_; }

  private:
    TBitmap& target_;
    std::vector<TCanvasText> texts_;
};

// Bitmap resources of the executable, by name; the palette registers its own pictures.
void RegisterBitmapResource(const std::string& name, const TBitmap& bitmap);
// False when no resource has that name.
bool LoadBitmapResource(const std::string& name, TBitmap& bitmap);
