/*
 * Draws the package's bitmaps in memory and registers them under resource names. Strip builds a
 * grid of small LED discs, and PalettePicture builds a bevelled square with a shaded disc and a
 * horizontal bar. Disc paints a shaded circle into either one. RegisterPaletteImages registers
 * them once per process through a static flag.
 */
#include "PaletteImages.h"

#include <cmath>
#include <cstdint>

#include "Graphics.h"

namespace {

constexpr std::uint32_t kTransparent = 0xFF00FF;

// Multiplies each 8-bit channel by f and clamps at 255, so 0x80 with f = 1.6 becomes 204 and 0xFF
// becomes 255 rather than spilling into the next channel.
std::uint32_t Scale(std::uint32_t rgb, double f) {
    auto c = [&](int shift) {
        double v = ((rgb >> shift) & 0xFF) * f;
        return static_cast<std::uint32_t>(v > 255 ? 255 : v) << shift;
    };
    return c(16) | c(8) | c(0);
}

void Disc(TBitmap& b, double cx, double cy, double r, std::uint32_t rgb, bool lit) {
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            // Shade falls linearly from 1.0 at the centre to 0.65 at the rim.
            double shade = 1.0 - 0.35 * d / r;
            // A small highlight up and left makes a lit LED look like a lamp.
            if (lit && std::hypot(dx + r / 3, dy + r / 3) < r / 3) shade = 1.6;
            // The outer one-pixel ring is drawn as a dark outline instead of shaded colour.
            b.SetPixel(x, y, d > r - 1 ? 0x202020 : Scale(rgb, shade));
        }
}

TBitmap Strip() {
    const std::uint32_t colours[4] = {0xFF2020, 0x20E020, 0xFFE020, 0x3060FF};
    TBitmap strip;
    // Five rows of two 12 x 13 cells: column 0 is dim (colour scaled to 0.35) and column 1 is lit
    // with the highlight; row 4 is a grey disc left unlit in both columns.
    strip.SetSize(24, 65, kTransparent);
    strip.TransparentColor = kTransparent;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col) {
            TBitmap cell;
            cell.SetSize(12, 13, kTransparent);
            std::uint32_t rgb = row < 4 ? colours[row] : 0xB0B0B0;
            bool lit = col == 1 && row < 4;
            Disc(cell, 6, 6.5, 5.5, lit ? rgb : Scale(rgb, 0.35), lit);
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 12; ++x)
                    strip.SetPixel(12 * col + x, 13 * row + y, cell.Pixel(x, y));
        }
    return strip;
}

TBitmap PalettePicture(std::uint32_t face, std::uint32_t mark) {
    TBitmap b;
    b.SetSize(24, 24, 0xC0C0C0);
    for (int i = 0; i < 24; ++i) {
        b.SetPixel(i, 0, 0xFFFFFF);
        b.SetPixel(0, i, 0xFFFFFF);
        b.SetPixel(i, 23, 0x404040);
        b.SetPixel(23, i, 0x404040);
    }
    Disc(b, 12, 12, 8, face, true);
    for (int i = 8; i < 16; ++i)
        b.SetPixel(i, 12, mark);
    return b;
}

}  // namespace

void RegisterPaletteImages() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBitmapResource("LED_PICS", Strip());
    RegisterBitmapResource("TLED", PalettePicture(0xFF2020, 0x000000));
    RegisterBitmapResource("TLEDLABEL", PalettePicture(0x20E020, 0x000000));
    RegisterBitmapResource("TSINGLETON", PalettePicture(0x3060FF, 0xFFFFFF));
    RegisterBitmapResource("TBROWSEBINDER", PalettePicture(0xFFE020, 0x804000));
    // The units that contribute no component still carry their pictures.
    RegisterBitmapResource("TDRAWER", PalettePicture(0x8040C0, 0xFFFFFF));
    RegisterBitmapResource("TLEDBUTTON", PalettePicture(0xFF8020, 0x000000));
    RegisterBitmapResource("TRECORDING", PalettePicture(0x20C0C0, 0xFFFFFF));
}
