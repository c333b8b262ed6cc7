// Colours, fonts and texts as FLTK takes them.
#define Screen X11Screen
#include <FL/fl_draw.H>
#undef Screen

#include <algorithm>
#include <cmath>

#include "FltkInternal.h"
#include "SysUtils.h"

// ColorToRGB's result holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; 0x123456
// gives red 0x12, green 0x34, blue 0x56.
Fl_Color ToFl(TColor color) {
    TColor rgb = ColorToRGB(color);
    return fl_rgb_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

namespace {
// A narrow sans for the platform's narrow text face: FLTK's sans runs far wider.
constexpr Fl_Font kNarrowFont = FL_FREE_FONT;
}  // namespace

void RegisterFonts() {
    Fl::set_font(kNarrowFont, " Nimbus Sans Narrow");
    Fl::set_font(kNarrowFont + 1, "BNimbus Sans Narrow");
    Fl::set_font(kNarrowFont + 2, "INimbus Sans Narrow");
    Fl::set_font(kNarrowFont + 3, "PNimbus Sans Narrow");
}

Fl_Font ToFlFont(const TFont& font) {
    std::string name = LowerCase(font.Name);
    // Case-insensitive substring match; a monospace match wins over narrow.
    bool mono = name.find("consolas") != std::string::npos ||
                name.find("courier") != std::string::npos || name.find("mono") != std::string::npos;
    bool narrow = name.find("calibri") != std::string::npos;
    // Bold adds 1 and italic adds 2, so bold italic picks the fourth slot of the chosen family.
    int face = (font.Style & fsBold ? 1 : 0) + (font.Style & fsItalic ? 2 : 0);
    return (mono ? FL_COURIER : narrow ? kNarrowFont : FL_HELVETICA) + face;
}

// FLTK reads "@" in labels as a symbol code, so each one is doubled to show literally: "a@b"
// becomes "a@@b".
std::string LabelText(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '@') out += '@';
    }
    return out;
}

// Widest line of a label made by LabelText, with "@@" counted as one "@". Each line counts as the
// larger of its advance, rounded up, and its ink's right edge dx + w, so overhanging glyphs are
// included.
int DrawnWidth(const std::string& label) {
    int widest = 0;
    for (size_t start = 0; start <= label.size();) {
        size_t end = label.find('\n', start);
        if (end == std::string::npos) end = label.size();
        std::string line;
        for (size_t i = start; i < end; ++i) {
            line += label[i];
            if (label[i] == '@' && i + 1 < end && label[i + 1] == '@') ++i;  // shows one "@"
        }
        if (!line.empty()) {
            const int n = int(line.size());
            int dx = 0, dy = 0, w = 0, h = 0;
            fl_text_extents(line.c_str(), n, dx, dy, w, h);
            widest = std::max({widest, int(std::ceil(fl_width(line.c_str(), n))), dx + w});
        }
        // After the last line, end equals size and start goes past it, which ends the loop; empty
        // lines are skipped above.
        start = end + 1;
    }
    return widest;
}

// Only the first line is checked. With h 20, a line height of 16 and a descent of 4, the baseline
// is 2 + 16 - 4 = 14; ink at dy -12 that is 15 high spans rows 2 to 16 and fits.
bool FitsHeight(const std::string& label, int h) {
    const std::string line = label.substr(0, label.find('\n'));
    if (line.empty()) return true;
    int dx = 0, dy = 0, w = 0, ink = 0;
    fl_text_extents(line.c_str(), int(line.size()), dx, dy, w, ink);
    // Where FLTK puts the baseline of a line it centres.
    const int baseline = (h - fl_height()) / 2 + fl_height() - fl_descent();
    return baseline + dy >= 0 && baseline + dy + ink <= h - 1;
}

TShiftState ShiftFromFl(int state) {
    TShiftState s = 0;
    if (state & FL_SHIFT) s |= ssShift;
    if (state & FL_ALT) s |= ssAlt;
    if (state & FL_CTRL) s |= ssCtrl;
    return s;
}

// Returns the largest size from size downward that fits. minSize itself is never tested, and it is
// returned at once when size is not above it.
int FittingSize(int size, int minSize, const std::function<bool(int)>& fits) {
    for (; size > minSize; --size)
        if (fits(size)) return size;
    return minSize;
}
