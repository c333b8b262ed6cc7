// FLTK's display driver with one change: a character the current face lacks is drawn and
// measured with the first font in fontconfig's ranking for that face that has it. Runs of
// characters the face has go to FLTK's own drawing unchanged, so text that needs no other
// font looks and measures exactly as before.
#include "FontFallback.h"

#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>
#include <X11/Xft/Xft.h>
#undef Screen
#include <fontconfig/fontconfig.h>

// The Xft font FLTK draws with now; FLTK declares it for its own sources only.
extern FL_EXPORT void* fl_xftfont;

#include <algorithm>
#include <bitset>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The fonts fontconfig ranks for one FLTK face and size, best first, each opened when a
// character first needs it, and the font each character the face lacks was found in.
class Fallbacks {
  public:
    Fallbacks(Fl_Font face, int size) : request_(RequestFor(face, size)) {
        FcResult result;
        // Trimmed: a font that adds no character to those before it is never chosen.
        sorted_ = FcFontSort(nullptr, request_, FcTrue, nullptr, &result);
        if (sorted_) opened_.resize(size_t(sorted_->nfont), nullptr);
    }

    // The font to draw the character with; nullptr when no font has it.
    XftFont* FontFor(std::uint32_t codePoint) {
        auto [it, added] = chosen_.try_emplace(codePoint, -1);
        if (added)
            for (int i = 0; sorted_ && i < sorted_->nfont; ++i) {
                FcCharSet* covered = nullptr;
                if (FcPatternGetCharSet(sorted_->fonts[i], FC_CHARSET, 0, &covered) ==
                        FcResultMatch &&
                    FcCharSetHasChar(covered, codePoint)) {
                    it->second = i;
                    break;
                }
            }
        return it->second < 0 ? nullptr : Open(it->second);
    }

  private:
    // The pattern FLTK's Xft opens a face with: the face's name without the style letter in
    // front of it, the weight and slant that letter stands for, the size in pixels.
    static FcPattern* RequestFor(Fl_Font face, int size) {
        const char* name = Fl::get_font(face);
        int weight = FC_WEIGHT_MEDIUM, slant = FC_SLANT_ROMAN;
        switch (*name) {
            case 'I':
                slant = FC_SLANT_ITALIC, ++name;
                break;
            case 'P':
                slant = FC_SLANT_ITALIC, weight = FC_WEIGHT_BOLD, ++name;
                break;
            case 'B':
                weight = FC_WEIGHT_BOLD, ++name;
                break;
            case ' ':
                ++name;
                break;
            default:
                break;
        }
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcPatternAddInteger(p, FC_WEIGHT, weight);
        FcPatternAddInteger(p, FC_SLANT, slant);
        FcPatternAddDouble(p, FC_PIXEL_SIZE, size);
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        XftDefaultSubstitute(fl_display, fl_screen, p);
        return p;
    }

    XftFont* Open(int index) {
        XftFont*& font = opened_[size_t(index)];
        if (!font) {
            FcPattern* ready = FcFontRenderPrepare(nullptr, request_, sorted_->fonts[index]);
            font = ready ? XftFontOpenPattern(fl_display, ready) : nullptr;
            if (ready && !font) FcPatternDestroy(ready);  // an opened font owns its pattern
        }
        return font;
    }

    FcPattern* request_;
    FcFontSet* sorted_ = nullptr;
    std::vector<XftFont*> opened_;
    std::unordered_map<std::uint32_t, int> chosen_;  // index into sorted_, -1 for none
};

// Kept for the program's life, as FLTK keeps its own fonts.
Fallbacks& FallbacksFor(Fl_Font face, int size) {
    static auto* all = new std::map<std::pair<Fl_Font, int>, Fallbacks>;
    auto it = all->find({face, size});
    if (it == all->end()) it = all->try_emplace({face, size}, face, size).first;
    return it->second;
}

std::vector<FcChar32> CodePoints(const char* begin, const char* end) {
    std::vector<FcChar32> out;
    for (const char* p = begin; p < end;) {
        int len = 0;
        out.push_back(fl_utf8decode(p, end, &len));
        p += len > 0 ? len : 1;
    }
    return out;
}

// Xft renders a glyph to measure it and keeps it only while its cache has room, so a long
// text of colour emoji would decode each picture again every time it is measured: the
// advances are kept instead (Xft adds them up, so their sum is the run's width).
int RunWidth(XftFont* font, const std::vector<FcChar32>& text) {
    static auto* advances = new std::unordered_map<XftFont*, std::unordered_map<FcChar32, int>>;
    auto& known = (*advances)[font];
    int width = 0;
    for (FcChar32 c : text) {
        auto [it, added] = known.try_emplace(c, 0);
        if (added) {
            XGlyphInfo extents;
            XftTextExtents32(fl_display, font, &c, 1, &extents);
            it->second = extents.xOff;
        }
        width += it->second;
    }
    return width;
}

class FallbackDriver : public Fl_Xlib_Graphics_Driver {
  public:
    void draw(const char* str, int n, int x, int y) override {
        if (!SplitIntoRuns(str, n)) return Fl_Xlib_Graphics_Driver::draw(str, n, x, y);
        Region region = fl_clip_region();
        if (region && XEmptyRegion(region)) return;
        for (const Run& run : runs_) {
            if (!run.font) {
                Fl_Xlib_Graphics_Driver::draw(run.begin, int(run.end - run.begin), x, y);
                x += int(Fl_Xlib_Graphics_Driver::width(run.begin, int(run.end - run.begin)));
                continue;
            }
            const std::vector<FcChar32> text = CodePoints(run.begin, run.end);
            XftDraw* target = XftDrawCreate(fl_display, fl_window, fl_visual->visual, fl_colormap);
            XftDrawSetClip(target, region);
            XftDrawString32(target, &Colour(), run.font, x, y, text.data(), int(text.size()));
            XftDrawDestroy(target);
            x += RunWidth(run.font, text);
        }
    }

    double width(const char* str, int n) override {
        if (!SplitIntoRuns(str, n)) return Fl_Xlib_Graphics_Driver::width(str, n);
        double w = 0;
        for (const Run& run : runs_)
            w += run.font ? RunWidth(run.font, CodePoints(run.begin, run.end))
                          : Fl_Xlib_Graphics_Driver::width(run.begin, int(run.end - run.begin));
        return w;
    }

    double width(unsigned int c) override {
        XftFont* font = FontFor(c);
        return font ? RunWidth(font, {c}) : Fl_Xlib_Graphics_Driver::width(c);
    }

    XftFont* FirstChoice() {
        if (!font_descriptor()) font(FL_HELVETICA, FL_NORMAL_SIZE);
        return static_cast<XftFont*>(fl_xftfont);
    }

    // The font a character comes from when the first choice lacks it; nullptr for the first
    // choice, which also draws the characters no font has.
    XftFont* FontFor(std::uint32_t codePoint) {
        XftFont* first = FirstChoice();
        // Control characters are FLTK's to show as it does.
        if (!first || codePoint < 0x20) return nullptr;
        if (codePoint < kLatin ? LatinOf(first).has[codePoint]
                               : XftCharExists(fl_display, first, codePoint))
            return nullptr;
        return FallbacksFor(Fl_Graphics_Driver::font(), size()).FontFor(codePoint);
    }

    // FLTK's own driver, which FLTK made for the display for good and nothing else holds.
    Fl_Graphics_Driver* replaced = nullptr;

  private:
    struct Run {
        const char* begin;
        const char* end;
        XftFont* font;  // nullptr: FLTK's own
    };

    // Most text is in the first 256 code points: which of them a font has is found once.
    static constexpr std::uint32_t kLatin = 0x100;
    struct Latin {
        std::bitset<kLatin> has;
        bool ascii = false;  // all of the printable ones
    };
    const Latin& LatinOf(XftFont* font) {
        if (font == latinFont_) return *latinOfFont_;
        auto [it, added] = latin_.try_emplace(font);
        if (added) {
            for (std::uint32_t c = 0x20; c < kLatin; ++c)
                it->second.has[c] = XftCharExists(fl_display, font, c);
            it->second.ascii = true;
            for (std::uint32_t c = 0x20; c < 0x7F; ++c)
                it->second.ascii = it->second.ascii && it->second.has[c];
        }
        latinFont_ = font, latinOfFont_ = &it->second;
        return it->second;
    }

    // Splits the text into runs by font; false when the first choice draws all of it.
    bool SplitIntoRuns(const char* str, int n) {
        runs_.clear();
        const char* end = str + n;
        XftFont* first = FirstChoice();
        if (first && LatinOf(first).ascii &&
            std::all_of(str, end, [](char c) { return (c & 0x80) == 0; }))
            return false;
        bool other = false;
        for (const char* p = str; p < end;) {
            int len = 0;
            XftFont* font = FontFor(fl_utf8decode(p, end, &len));
            const char* next = p + (len > 0 ? len : 1);
            other = other || font;
            if (!runs_.empty() && runs_.back().font == font)
                runs_.back().end = next;
            else
                runs_.push_back({p, next, font});
            p = next;
        }
        return other;
    }

    // The current colour as FLTK's own text drawing hands it to Xft.
    XftColor& Colour() {
        const Fl_Color c = Fl_Graphics_Driver::color();
        uchar r, g, b;
        Fl::get_color(c, r, g, b);
        colour_.pixel = fl_xpixel(c);
        colour_.color.red = static_cast<unsigned short>(r * 0x101);
        colour_.color.green = static_cast<unsigned short>(g * 0x101);
        colour_.color.blue = static_cast<unsigned short>(b * 0x101);
        colour_.color.alpha = 0xffff;
        return colour_;
    }

    std::unordered_map<XftFont*, Latin> latin_;
    XftFont* latinFont_ = nullptr;
    const Latin* latinOfFont_ = nullptr;

    std::vector<Run> runs_;
    XftColor colour_{};
};

FallbackDriver& Driver() {
    static auto* driver = new FallbackDriver;  // FLTK may still draw while statics go
    return *driver;
}

}  // namespace

void UseFontFallback() {
    Fl_Display_Device* display = Fl_Display_Device::display_device();
    if (display->driver() == &Driver()) return;
    const bool current = Fl_Surface_Device::surface() == display;
    Driver().replaced = display->driver();
    display->driver(&Driver());
    if (current) display->set_current();
}

bool FirstChoiceHas(std::uint32_t codePoint) {
    fl_open_display();
    XftFont* first = Driver().FirstChoice();
    return first && XftCharExists(fl_display, first, codePoint);
}

bool SomeFontHas(std::uint32_t codePoint) {
    return FirstChoiceHas(codePoint) || Driver().FontFor(codePoint);
}
