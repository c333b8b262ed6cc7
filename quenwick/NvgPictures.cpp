/*
 * Draws the program's glyphs pixel by pixel from geometric tests and loads the About picture from
 * bytes built into the program. Every glyph goes through TwoCells, which paints a 16 x 16 cell and
 * hands it to WithDisabledCell for the grey copy. RegisterOpsModePictures stores the day and night
 * glyphs under the resource names "1000" and "1001".
 */
#include "NvgPictures.h"

#include <cmath>
#include <functional>

#include "NvgAboutJpeg.h"

namespace {

constexpr TColor kBackground = 0xFF00FF;  // shown as transparent

// The picture in colour, then its shape in grey. inside tells for a pixel of the 16 x 16
// cell which colour it has (kBackground for none).
TBitmap TwoCells(const std::function<TColor(int x, int y)>& inside) {
    // The fill colour is only a start value, since the loop below sets every pixel.
    TBitmap b;
    b.SetSize(16, 16, kBackground);
    b.TransparentColor = kBackground;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b.SetPixel(x, y, inside(x, y));
    return WithDisabledCell(b);
}

double Distance(double x, double y, double cx, double cy) {
    return std::hypot(x - cx, y - cy);
}

}  // namespace

TBitmap DayGlyph() {
    return TwoCells([](int x, int y) {
        // Distances are taken from pixel centres (x + 0.5) to the cell's middle at (8, 8).
        double d = Distance(x + 0.5, y + 0.5, 8, 8);
        if (d <= 3.6) return TColor(0xFFD800);
        // Eight rays between radius 5 and 7.
        double angle = std::atan2(y + 0.5 - 8, x + 0.5 - 8) * 4 / M_PI;
        if (d >= 5 && d <= 7.4 && std::fabs(angle - std::round(angle)) < 0.18)
            return TColor(0xFFB000);
        return kBackground;
    });
}

TBitmap NightGlyph() {
    return TwoCells([](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        // A disk of radius 6.5 with a disk of radius 5.2 centred up and to the right cut away
        // leaves a crescent; pixel (3, 8) lies 4.5 from the first centre and 7.9 from the second,
        // so it is filled.
        if (Distance(px, py, 8, 8) <= 6.5 && Distance(px, py, 11, 6) > 5.2) return TColor(0xFFE040);
        return kBackground;
    });
}

TBitmap OpenGlyph() {
    return TwoCells([](int x, int y) {
        if (y >= 4 && y <= 5 && x >= 1 && x <= 6) return TColor(0xC89600);  // tab
        if (y >= 6 && y <= 13 && x >= 1 && x <= 14) return TColor(0xF0C040);
        return kBackground;
    });
}

TBitmap SaveGlyph() {
    return TwoCells([](int x, int y) {
        if (x < 1 || x > 14 || y < 1 || y > 14) return kBackground;
        if (y >= 2 && y <= 6 && x >= 4 && x <= 11) return TColor(0xFFFFFF);  // label
        if (y >= 10 && x >= 5 && x <= 10) return TColor(0xB0B0B0);           // shutter
        return TColor(0x2050C0);
    });
}

TBitmap ClearGlyph() {
    return TwoCells([](int x, int y) {
        if (x < 2 || x > 13 || y < 2 || y > 13) return kBackground;
        // Two bands three pixels wide: the diagonal where x equals y and the one where x + y is
        // 15.
        if (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1) return TColor(0xD02020);
        return kBackground;
    });
}

TBitmap RepeatGlyph() {
    return TwoCells([](int x, int y) {
        double d = Distance(x + 0.5, y + 0.5, 8, 8);
        // A ring open at the top right, with an arrow head at its end.
        bool ring = d >= 4.2 && d <= 6.2 && !(x >= 9 && y <= 6);
        bool head = y >= 1 && y <= 6 && x >= 9 && x <= 14 && (x - 9) >= (6 - y) - 1 &&
                    (x - 9) <= 5 && y >= 1 + (14 - x) / 2;
        return ring || head ? TColor(0x20A040) : kBackground;
    });
}

TBitmap CheckGlyph(bool checked) {
    return TwoCells([checked](int x, int y) {
        if (x < 2 || x > 13 || y < 2 || y > 13) return kBackground;
        if (x == 2 || x == 13 || y == 2 || y == 13) return TColor(0x404040);
        // The first stroke runs from (4, 8) down to (7, 11), the second from (7, 11) up to (11,
        // 7); both are three pixels thick.
        if (checked && ((x >= 4 && x <= 7 && std::abs(y - (x + 4)) <= 1) ||
                        (x >= 7 && x <= 11 && std::abs(y - (18 - x)) <= 1)))
            return TColor(0x109010);
        return kBackground;
    });
}

void RegisterOpsModePictures() {
    RegisterBitmapResource("1000", DayGlyph());
    RegisterBitmapResource("1001", NightGlyph());
}

TPicture AboutPicture() {
    TPicture picture;
    picture.LoadFromMemory(NvgAboutJpegData(), NvgAboutJpegSize(), "jpeg");
    return picture;
}
