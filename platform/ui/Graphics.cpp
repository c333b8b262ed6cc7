/*
 * Maps system colours to fixed RGB values, keeps bitmaps as row-by-row vectors of 0x00RRGGBB
 * pixels, and paints into them through a canvas. The canvas fills rectangles and copies bitmap
 * cells with a transparent key, but it only records text calls and does not draw them. Bitmap
 * resources live in one process-wide map keyed by the upper-cased name, so lookups ignore case.
 * WithDisabledCell and BrushCopy both compare pixels against ColorToRGB of a transparent colour,
 * so stored pixels must already be plain RGB.
 */
#include "Graphics.h"

#include <fstream>
#include <iterator>

#include "SysUtils.h"

TColor ColorToRGB(TColor color) {
    switch (color) {
        case clBtnFace:
            return 0xF0F0F0;
        case clBtnHighlight:
            return 0xFFFFFF;
        case clBtnShadow:
            return 0xA0A0A0;
        case cl3DDkShadow:
            return 0x696969;
        case cl3DLight:
            return 0xE3E3E3;
        case clWindow:
            return 0xFFFFFF;
        case clWindowText:
            return 0x000000;
        default:
            // Real colours pass through with the top byte masked off, so clNone (0x1FFFFFFF) comes
            // out as 0xFFFFFF, the same as white, and an unlisted system colour keeps only its low
            // 24 bits.
            return color & 0xFFFFFF;
    }
}

void TBitmap::SetSize(int width, int height, TColor fill) {
    Width = width;
    Height = height;
    // Negative sizes count as zero, so the product cannot wrap. Width and Height still keep the
    // given values, and Empty() reports such a bitmap as empty.
    Pixels.assign(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0),
                  ColorToRGB(fill));
}

void TBitmap::SetPixel(int x, int y, std::uint32_t rgb) {
    // Coordinates outside the bitmap are ignored, so FillRect and BrushCopy clip simply by
    // drawing.
    if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[size_t(y) * Width + x] = rgb;
}

TBitmap WithDisabledCell(const TBitmap& picture) {
    TBitmap glyph;
    // The glyph is two cells wide, for example 32x16 for a 16x16 picture: the original on the
    // left, its grey silhouette on the right.
    glyph.SetSize(2 * picture.Width, picture.Height, picture.TransparentColor);
    glyph.TransparentColor = picture.TransparentColor;
    const TColor clear = ColorToRGB(picture.TransparentColor);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint32_t p = picture.Pixel(x, y);
            glyph.SetPixel(x, y, p);
            // Pixels equal to the transparent key stay transparent in the second cell, and every
            // other pixel becomes clGray, so all colour detail is dropped there.
            glyph.SetPixel(picture.Width + x, y, p == clear ? clear : clGray);
        }
    return glyph;
}

void TPicture::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception("Cannot open picture '" + path + "'");
    // Reads the whole file as raw bytes, and nothing is decoded here.
    Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string ext = LowerCase(ExtractFileExt(path));
    // The extension decides Format: .jpg and .jpeg in any case give "jpeg", other extensions lose
    // their leading dot ("photo.PNG" gives "png"), and no extension gives "".
    Format = ext == ".jpg" || ext == ".jpeg" ? "jpeg" : ext.empty() ? "" : ext.substr(1);
}

void TPicture::LoadFromMemory(const unsigned char* bytes, size_t size, std::string format) {
    Data.assign(bytes, bytes + size);
    Format = std::move(format);
}

void TCanvas::FillRect(const TRect& r) {
    // A clear brush paints nothing at all.
    if (Brush.Style == TBrushStyle::bsClear) return;
    std::uint32_t rgb = ColorToRGB(Brush.Color);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            target_.SetPixel(x, y, rgb);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& source, const TRect& src,
                        TColor transparent) {
    std::uint32_t brush = ColorToRGB(Brush.Color);
    std::uint32_t key = ColorToRGB(transparent);
    // Only the overlap of the two rectangle sizes is copied; for example, a 20x10 dest with a
    // 16x16 src copies 16x10 pixels.
    for (int y = 0; y < dest.Height() && y < src.Height(); ++y)
        for (int x = 0; x < dest.Width() && x < src.Width(); ++x) {
            int sx = src.Left + x, sy = src.Top + y;
            // Source coordinates outside the bitmap are skipped here, while destination clipping
            // is left to SetPixel.
            if (sx < 0 || sy < 0 || sx >= source.Width || sy >= source.Height) continue;
            std::uint32_t p = source.Pixel(sx, sy);
            // Pixels of the key colour take the brush colour, and all others are copied unchanged.
            target_.SetPixel(dest.Left + x, dest.Top + y, p == key ? brush : p);
        }
}

void TCanvas::DrawText(const std::string& text, const TRect& r, unsigned flags) {
    // The text is only recorded with a copy of the current font, for the backend or tests to read
    // back through Texts().
    texts_.push_back({r, text, flags, Font.Color, Font});
}

namespace {
std::map<std::string, TBitmap>& Resources() {
    // A function-local static, built on first use, so registration works even from other static
    // initialisers.
    static std::map<std::string, TBitmap> resources;
    return resources;
}
}  // namespace

void RegisterBitmapResource(const std::string& name, const TBitmap& bitmap) {
    // Registering a name again, in any case, replaces the earlier bitmap.
    Resources()[UpperCase(name)] = bitmap;
}

bool LoadBitmapResource(const std::string& name, TBitmap& bitmap) {
    auto it = Resources().find(UpperCase(name));
    if (it == Resources().end()) return false;
    // The bitmap is copied out. On a miss the caller's bitmap is left untouched.
    bitmap = it->second;
    return true;
}
