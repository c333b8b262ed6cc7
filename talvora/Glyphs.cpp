/*
 * MakeGlyph fills a size-by-size white bitmap, makes white its transparent colour, draws one shape
 * in a fixed ink and accent colour, then hands the picture to WithDisabledCell. Every shape in
 * DrawCell is built from three local helpers that share the bitmap and size. Each helper clips to
 * the square, so shapes measured from the margin may reach past it.
 */
#include "Glyphs.h"

#include <cstdlib>

namespace {

// Draws the picture of size x size with the given ink.
void DrawCell(TBitmap& bmp, int size, GlyphKind kind, TColor ink, TColor accent) {
    // Pixels outside the square are skipped, not written, so any coordinate is accepted.
    auto put = [&](int x, int y, TColor c) {
        if (x >= 0 && y >= 0 && x < size && y < size) bmp.SetPixel(x, y, c);
    };
    // Fills the rectangle including both corners; nothing is drawn when x0 > x1 or y0 > y1.
    auto rect = [&](int x0, int y0, int x1, int y1, TColor c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                put(x, y, c);
    };
    auto frame = [&](int x0, int y0, int x1, int y1, TColor c) {
        for (int x = x0; x <= x1; ++x)
            put(x, y0, c), put(x, y1, c);
        for (int y = y0; y <= y1; ++y)
            put(x0, y, c), put(x1, y, c);
    };
    // The margin m and far edge e frame each shape: for size 16, m is 2 and e is 13.
    const int m = size / 6, e = size - 1 - m;
    switch (kind) {
        case GlyphKind::Save:
        case GlyphKind::SaveText:  // a disk
            rect(m, m, e, e, ink);
            rect(m + 3, m, e - 3, m + size / 4, accent);
            rect(m + 2, e - size / 3, e - 2, e - 1, TColor(0xF4F4F4));
            // Only the text disk adds lines, on every second row inside the pale label.
            if (kind == GlyphKind::SaveText)
                for (int y = e - size / 3 + 2; y < e - 1; y += 2)
                    rect(m + 4, y, e - 4, y, ink);
            break;
        case GlyphKind::Clear:  // a cross
            // Each step paints a 2 by 2 block on both diagonals, giving thick strokes.
            for (int i = m; i <= e; ++i) {
                rect(i - 1, i - 1, i, i, accent);
                rect(size - 1 - i, i - 1, size - i, i, accent);
            }
            break;
        case GlyphKind::Open:  // a folder
            rect(m, m + 2, m + size / 3, m + 4, ink);
            rect(m, m + 4, e, e, ink);
            rect(m + 2, m + 7, e, e, accent);
            break;
        case GlyphKind::Repeat:  // a circling arrow
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Doubling the offsets puts the centre between pixels for an even size. For
                    // size 16, ro is 121 and ri is 40, and the upper right quarter is left out.
                    int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
                    int r2 = dx * dx + dy * dy, ro = (e - m) * (e - m), ri = ro / 3;
                    if (r2 <= ro && r2 >= ri && !(x > size / 2 && y < size / 2)) put(x, y, ink);
                }
            rect(size / 2, m, size / 2 + 4, m + 5, accent);
            break;
        case GlyphKind::ShowDescr:  // a page with lines
            frame(m, m, e, e, ink);
            for (int y = m + 3; y < e - 1; y += 3)
                rect(m + 3, y, e - 3, y, accent);
            break;
        case GlyphKind::WordWrap:  // lines with a return arrow
            for (int y = m + 2; y < e - 4; y += 4)
                rect(m, y, e - 2, y, ink);
            rect(e - 2, e - 6, e - 1, e - 2, accent);
            rect(m + 4, e - 2, e - 1, e - 1, accent);
            break;
    }
}

}  // namespace

TBitmap MakeGlyph(GlyphKind kind, int size) {
    TBitmap picture;
    picture.SetSize(size, size, clWhite);
    // Any pixel drawn in clWhite would also show as transparent.
    picture.TransparentColor = clWhite;
    DrawCell(picture, size, kind, TColor(0x203A70), TColor(0xD08020));
    return WithDisabledCell(picture);
}
