// Colours, fonts and texts as FLTK takes them.
#include "FltkInternal.h"
#include "SysUtils.h"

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
    bool mono = name.find("consolas") != std::string::npos ||
                name.find("courier") != std::string::npos || name.find("mono") != std::string::npos;
    bool narrow = name.find("calibri") != std::string::npos;
    int face = (font.Style & fsBold ? 1 : 0) + (font.Style & fsItalic ? 2 : 0);
    return (mono ? FL_COURIER : narrow ? kNarrowFont : FL_HELVETICA) + face;
}

std::string LabelText(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '@') out += '@';
    }
    return out;
}

TShiftState ShiftFromFl(int state) {
    TShiftState s = 0;
    if (state & FL_SHIFT) s |= ssShift;
    if (state & FL_ALT) s |= ssAlt;
    if (state & FL_CTRL) s |= ssCtrl;
    return s;
}

int FittingSize(int size, int minSize, const std::function<bool(int)>& fits) {
    for (; size > minSize; --size)
        if (fits(size)) return size;
    return minSize;
}
