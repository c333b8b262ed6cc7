// FLTK's display driver with these changes: a character the current face lacks is drawn and
// measured with the first font in fontconfig's ranking for that face that has it; Latin comes
// from one font; right-to-left text is drawn in reading order, Arabic joined, and a combining
// mark over its letter. Runs of characters the face has go to FLTK's own drawing unchanged,
// so text that needs none of this looks and measures exactly as before.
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
#include <cctype>
#include <climits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "VisualText.h"

namespace {

// Latin, digits and the blank come from one font: the first choice when it has all of ASCII,
// else the first font in the ranking that does. A fixed-pitch face takes them from a font
// whose ASCII characters are all equally wide, so columns line up whatever font a locale
// ranks first (a CJK font with the blank but no letters, a proportional one with Hebrew).
constexpr std::uint32_t kLatinEnd = 0x250;  // Basic Latin to Latin Extended-B

bool HasAscii(const FcCharSet* covered) {
    for (FcChar32 c = 0x20; c < 0x7F; ++c)
        if (!FcCharSetHasChar(covered, c)) return false;
    return true;
}

bool EvenAscii(XftFont* font) {
    XGlyphInfo extents;
    FcChar32 c = ' ';
    XftTextExtents32(fl_display, font, &c, 1, &extents);
    const short pitch = extents.xOff;
    for (c = 0x21; c < 0x7F; ++c) {
        XftTextExtents32(fl_display, font, &c, 1, &extents);
        if (extents.xOff != pitch) return false;
    }
    return pitch > 0;
}

// The fonts fontconfig ranks for one FLTK face and size, best first, each opened when a
// character first needs it, and the font each character the face lacks was found in.
class Fallbacks {
  public:
    Fallbacks(Fl_Font face, int size)
        : request_(RequestFor(face, size)), fixedPitch_(IsFixedPitch(face)) {}

    // The font to draw the character with; nullptr when no font has it.
    XftFont* FontFor(std::uint32_t codePoint) {
        auto [it, added] = chosen_.try_emplace(codePoint, -1);
        if (added) {
            Sort();
            for (int i = 0; sorted_ && i < sorted_->nfont; ++i) {
                FcCharSet* covered = nullptr;
                if (FcPatternGetCharSet(sorted_->fonts[i], FC_CHARSET, 0, &covered) ==
                        FcResultMatch &&
                    FcCharSetHasChar(covered, codePoint)) {
                    it->second = i;
                    break;
                }
            }
        }
        return it->second < 0 ? nullptr : Open(it->second);
    }

    // Whether the first choice serves Latin itself.
    bool LatinFromFirst(XftFont* first, bool hasAscii) {
        if (first != latinChecked_) {
            latinChecked_ = first;
            latinFromFirst_ = hasAscii && (!fixedPitch_ || EvenAscii(first));
        }
        return latinFromFirst_;
    }

    // The font Latin comes from when the first choice does not serve it; nullptr for none.
    XftFont* LatinFont() {
        if (latinSought_) return latin_;
        latinSought_ = true;
        FcResult result;
        // Untrimmed: a fixed-pitch font may add no character to the fonts ranked before it.
        FcFontSet* all = FcFontSort(nullptr, request_, FcFalse, nullptr, &result);
        for (int pass = 0; all && pass < 2 && !latin_; ++pass) {
            const bool even = fixedPitch_ && pass == 0;
            for (int i = 0; i < all->nfont && !latin_; ++i) {
                FcCharSet* covered = nullptr;
                int spacing = FC_PROPORTIONAL;
                FcPatternGetInteger(all->fonts[i], FC_SPACING, 0, &spacing);
                if (FcPatternGetCharSet(all->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch ||
                    !HasAscii(covered) || (even && spacing < FC_DUAL))
                    continue;
                XftFont* font = OpenPattern(all->fonts[i]);
                if (font && (!even || EvenAscii(font))) latin_ = font;
            }
            if (!fixedPitch_) break;
        }
        if (all) FcFontSetDestroy(all);
        return latin_;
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

    // FLTK's fixed-pitch faces are named after the family fontconfig answers them with.
    static bool IsFixedPitch(Fl_Font face) {
        std::string name = Fl::get_font(face);
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* family : {"mono", "courier", "screen"})
            if (name.find(family) != std::string::npos) return true;
        return false;
    }

    void Sort() {
        if (sorted_ || sortTried_) return;
        sortTried_ = true;
        FcResult result;
        // Trimmed: a font that adds no character to those before it is never chosen.
        sorted_ = FcFontSort(nullptr, request_, FcTrue, nullptr, &result);
        if (sorted_) opened_.resize(size_t(sorted_->nfont), nullptr);
    }

    XftFont* OpenPattern(FcPattern* font) {
        FcPattern* ready = FcFontRenderPrepare(nullptr, request_, font);
        XftFont* opened = ready ? XftFontOpenPattern(fl_display, ready) : nullptr;
        if (ready && !opened) FcPatternDestroy(ready);  // an opened font owns its pattern
        return opened;
    }

    XftFont* Open(int index) {
        XftFont*& font = opened_[size_t(index)];
        if (!font) font = OpenPattern(sorted_->fonts[index]);
        return font;
    }

    FcPattern* request_;
    const bool fixedPitch_;
    FcFontSet* sorted_ = nullptr;
    bool sortTried_ = false;
    std::vector<XftFont*> opened_;
    std::unordered_map<std::uint32_t, int> chosen_;  // index into sorted_, -1 for none
    XftFont* latinChecked_ = nullptr;
    bool latinFromFirst_ = false;
    XftFont* latin_ = nullptr;
    bool latinSought_ = false;
};

// Kept for the program's life, as FLTK keeps its own fonts.
Fallbacks& FallbacksFor(Fl_Font face, int size) {
    static auto* all = new std::map<std::pair<Fl_Font, int>, Fallbacks>;
    auto it = all->find({face, size});
    if (it == all->end()) it = all->try_emplace({face, size}, face, size).first;
    return it->second;
}

void CodePoints(const char* begin, const char* end, std::u32string& out) {
    out.clear();
    for (const char* p = begin; p < end;) {
        int len = 0;
        out.push_back(fl_utf8decode(p, end, &len));
        p += len > 0 ? len : 1;
    }
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    char buffer[4];
    for (char32_t c : text)
        out.append(buffer, size_t(fl_utf8encode(c, buffer)));
    return out;
}

const FcChar32* Chars(const std::u32string& text) {
    static_assert(sizeof(FcChar32) == sizeof(char32_t));
    return reinterpret_cast<const FcChar32*>(text.data());
}

// Xft renders a glyph to measure it and keeps it only while its cache has room, so a long
// text of colour emoji would decode each picture again every time it is measured: the
// advances are kept instead (Xft adds them up, so their sum is the run's width).
int RunWidth(XftFont* font, const std::u32string& text) {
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
        if (!Layout(str, n)) return Fl_Xlib_Graphics_Driver::draw(str, n, x, y);
        Region region = fl_clip_region();
        if (region && XEmptyRegion(region)) return;
        Place(x, [&](const Run& run, XftFont* font, int at) {
            if (run.font || run.mark) {
                DrawXft(font, run.text, at, y, region);
            } else {
                const std::string text = Utf8(run.text);
                Fl_Xlib_Graphics_Driver::draw(text.data(), int(text.size()), at, y);
            }
        });
    }

    // The box around the ink of the runs, each where draw puts it.
    void text_extents(const char* str, int n, int& dx, int& dy, int& w, int& h) override {
        ++measured;
        if (!Layout(str, n)) return Fl_Xlib_Graphics_Driver::text_extents(str, n, dx, dy, w, h);
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        Place(0, [&](const Run& run, XftFont* font, int at) {
            XGlyphInfo ink;
            XftTextExtents32(fl_display, font, Chars(run.text), int(run.text.size()), &ink);
            if (ink.width == 0 || ink.height == 0) return;
            left = std::min(left, at - ink.x), right = std::max(right, at - ink.x + ink.width);
            top = std::min(top, -ink.y), bottom = std::max(bottom, -ink.y + ink.height);
        });
        if (left > right) left = right = top = bottom = 0;  // nothing inked
        dx = left, dy = top, w = right - left, h = bottom - top;
    }

    double width(const char* str, int n) override {
        ++measured;
        if (!Layout(str, n)) return Fl_Xlib_Graphics_Driver::width(str, n);
        double w = 0;
        for (const Run& run : runs_)
            if (!run.mark) w += Width(run);
        return w;
    }

    double width(unsigned int c) override {
        ++measured;
        if (IsCombiningMark(c)) return 0;
        XftFont* font = FontFor(c);
        return font ? RunWidth(font, {c}) : Fl_Xlib_Graphics_Driver::width(c);
    }

    XftFont* FirstChoice() {
        if (!font_descriptor()) font(FL_HELVETICA, FL_NORMAL_SIZE);
        return static_cast<XftFont*>(fl_xftfont);
    }

    // The font a character comes from when the first choice does not serve it; nullptr for
    // the first choice, which also draws the characters no font has.
    XftFont* FontFor(std::uint32_t codePoint) {
        XftFont* first = FirstChoice();
        // Control characters are FLTK's to show as it does.
        if (!first || codePoint < 0x20) return nullptr;
        Fallbacks& fallbacks = Current();
        if (codePoint < kLatinEnd && !fallbacks.LatinFromFirst(first, LatinOf(first).ascii))
            if (XftFont* latin = fallbacks.LatinFont(); latin && Has(latin, codePoint))
                return latin;
        if (Has(first, codePoint)) return nullptr;
        return fallbacks.FontFor(codePoint);
    }

    // FLTK's own driver, which FLTK made for the display for good and nothing else holds.
    Fl_Graphics_Driver* replaced = nullptr;
    unsigned long measured = 0;  // the texts and characters FLTK asked to measure

  private:
    struct Run {
        std::u32string text;  // in the order drawn
        XftFont* font;        // nullptr: FLTK's own
        bool mark;            // one combining mark, drawn over the letter before it
    };

    Fallbacks& Current() {
        const Fl_Font face = Fl_Graphics_Driver::font();
        const int sz = size();
        if (!current_ || face != currentFace_ || sz != currentSize_)
            current_ = &FallbacksFor(face, sz), currentFace_ = face, currentSize_ = sz;
        return *current_;
    }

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

    bool Has(XftFont* font, std::uint32_t codePoint) {
        return codePoint < kLatin ? LatinOf(font).has[codePoint]
                                  : XftCharExists(fl_display, font, codePoint);
    }

    // Splits the text, in the order it is drawn, into runs by font and its combining marks;
    // false when FLTK's own drawing shows all of it as it is.
    bool Layout(const char* str, int n) {
        runs_.clear();
        const char* end = str + n;
        XftFont* first = FirstChoice();
        if (first && std::all_of(str, end, [](char c) { return (c & 0x80) == 0; }) &&
            Current().LatinFromFirst(first, LatinOf(first).ascii))
            return false;
        CodePoints(str, end, text_);
        bool other = NeedsVisualOrder(text_);
        if (other) text_ = VisualText(text_);
        for (char32_t c : text_) {
            const bool mark = IsCombiningMark(c);
            XftFont* font = FontFor(c);
            other = other || mark || font;
            if (!mark && !runs_.empty() && !runs_.back().mark && runs_.back().font == font)
                runs_.back().text += c;
            else
                runs_.push_back({std::u32string(1, c), font, mark});
        }
        return other;
    }

    // As FLTK's own measures the first choice's runs.
    int Width(const Run& run) { return RunWidth(run.font ? run.font : FirstChoice(), run.text); }

    // Hands each run of the laid-out text to place with its font and its origin, the text
    // starting at x: a mark's ink centred over the ink of the letter before it, whatever the
    // font's own idea of the mark's place.
    template <typename F>
    void Place(int x, F&& place) {
        XftFont* first = FirstChoice();
        XftFont* baseFont = nullptr;  // the last letter placed, for the marks over it
        FcChar32 base = 0;
        int baseOrigin = x;
        for (const Run& run : runs_) {
            XftFont* font = run.font ? run.font : first;
            if (run.mark) {
                XGlyphInfo ink, letter{};
                XftTextExtents32(fl_display, font, Chars(run.text), 1, &ink);
                if (baseFont) XftTextExtents32(fl_display, baseFont, &base, 1, &letter);
                const int letterLeft = baseOrigin - letter.x;
                place(run, font, letterLeft + (letter.width - ink.width) / 2 + ink.x);
                continue;
            }
            place(run, font, x);
            x += Width(run);
            baseFont = font, base = run.text.back();
            baseOrigin = x - RunWidth(font, run.text.substr(run.text.size() - 1));
        }
    }

    void DrawXft(XftFont* font, const std::u32string& text, int x, int y, Region region) {
        XftDraw* target = XftDrawCreate(fl_display, fl_window, fl_visual->visual, fl_colormap);
        XftDrawSetClip(target, region);
        XftDrawString32(target, &Colour(), font, x, y, Chars(text), int(text.size()));
        XftDrawDestroy(target);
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

    Fallbacks* current_ = nullptr;
    Fl_Font currentFace_ = 0;
    int currentSize_ = 0;

    std::u32string text_;  // the text being laid out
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

unsigned long TextsMeasured() {
    return Driver().measured;
}
