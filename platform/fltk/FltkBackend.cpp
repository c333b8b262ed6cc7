// Forms as FLTK windows: each control gets a widget at its designed place, and every sync
// brings the widgets in step with the model (geometry, texts, state); real input goes back
// into the model. Lists and memos, menus, dialogs and drops have files of their own.
#define Screen X11Screen
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>
#undef Screen

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FltkInternal.h"
#include "FontFallback.h"
#include "Process.h"
#include "SysUtils.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TStatusBar.h"
#include "X11WindowList.h"

namespace {

WORD VkFromFl(int key) {
    if (key >= 'a' && key <= 'z') return static_cast<WORD>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<WORD>(key);
    if (key >= FL_F + 1 && key <= FL_F + 12) return static_cast<WORD>(VK_F1 + key - FL_F - 1);
    if (key >= FL_KP + '0' && key <= FL_KP + '9')
        return static_cast<WORD>(VK_NUMPAD0 + key - FL_KP - '0');
    switch (key) {
        case ' ':
            return VK_SPACE;
        case FL_Enter:
            return VK_RETURN;
        case FL_Escape:
            return VK_ESCAPE;
        case FL_Tab:
            return VK_TAB;
        case FL_BackSpace:
            return VK_BACK;
        case FL_Delete:
            return VK_DELETE;
        case FL_Left:
            return VK_LEFT;
        case FL_Right:
            return VK_RIGHT;
        case FL_Up:
            return VK_UP;
        case FL_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

Fl_Cursor ToFlCursor(TCursor c) {
    switch (c) {
        case TCursor::crHourGlass:
            return FL_CURSOR_WAIT;
        case TCursor::crHelp:
            return FL_CURSOR_HELP;
        case TCursor::crHandPoint:
            return FL_CURSOR_HAND;
        case TCursor::crDrag:
            return FL_CURSOR_MOVE;
        default:
            return FL_CURSOR_DEFAULT;
    }
}

// An image of a bitmap cell, its transparent colour made see-through.
std::unique_ptr<Fl_RGB_Image> ImageOf(const TBitmap& b, int cellX, int cellW) {
    if (b.Empty() || cellW <= 0) return nullptr;
    TColor key =
        b.TransparentColor != clNone ? ColorToRGB(b.TransparentColor) : b.Pixel(0, b.Height - 1);
    auto* data = new uchar[size_t(cellW) * b.Height * 4];
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < cellW; ++x) {
            std::uint32_t p = cellX + x < b.Width ? b.Pixel(cellX + x, y) : key;
            uchar* d = data + (size_t(y) * cellW + x) * 4;
            d[0] = (p >> 16) & 0xFF;
            d[1] = (p >> 8) & 0xFF;
            d[2] = p & 0xFF;
            d[3] = p == key ? 0 : 255;
        }
    auto image = std::make_unique<Fl_RGB_Image>(data, cellW, b.Height, 4);
    image->alloc_array = 1;
    return image;
}

// A widget that knows the control it shows.
template <typename Base>
struct Bound : Base {
    Bound(int x, int y, int w, int h, TControl* c) : Base(x, y, w, h), control(c) {}
    TControl* control;
};

// Labels, images and status bars: a click reaches the control's OnClick. The text stays
// inside the control; an underlined font gets its line drawn here, as FLTK has none.
struct ClickBox : Bound<Fl_Box> {
    using Bound::Bound;
    int handle(int e) override {
        if (e == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) return 1;
        if (e == FL_RELEASE && Fl::event_inside(this)) {
            if (Fl::event_clicks() > 0)
                control->UserDblClick(Fl::event_x() - x(), Fl::event_y() - y());
            else
                control->UserClick(Fl::event_x() - x(), Fl::event_y() - y());
            return 1;
        }
        return Fl_Box::handle(e);
    }
    void draw() override {
        fl_push_clip(x(), y(), w(), h());
        Fl_Box::draw();
        if ((control->Font.Style & fsUnderline) && label() && *label()) {
            fl_font(labelfont(), labelsize());
            int mw = 0, mh = 0;
            fl_measure(label(), mw, mh);
            // Where FLTK puts the text: inside the box, and three pixels in from a side it
            // is aligned to (when the room is wider than 11).
            int X = x() + Fl::box_dx(box()), W = w() - Fl::box_dw(box());
            if (W > 11 && (align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT))) X += 3, W -= 6;
            int left = X;
            if (align() & FL_ALIGN_RIGHT)
                left = X + W - mw;
            else if (!(align() & FL_ALIGN_LEFT))
                left = X + (W - mw) / 2;
            int base = y() + fl_height() - fl_descent() + 1;
            fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
            fl_line(left, base, left + mw - 1, base);
        }
        fl_pop_clip();
    }
};

// A speed button with a glyph and a caption: the glyph left of the text, Margin pixels from
// the left edge (the two centred together when Margin is -1), Spacing pixels between them
// (the text centred in the room right of the glyph when Spacing is -1). FLTK alone would put
// the glyph above the text, out of a low button.
struct SpeedButton : Bound<Fl_Button> {
    using Bound::Bound;
    void draw() override {
        Fl_Image* glyph = active_r() || !deimage() ? image() : deimage();
        if (!glyph || !label() || !*label()) return Fl_Button::draw();
        auto* sb = static_cast<TSpeedButton*>(control);
        draw_box(box(), color());
        int X = x() + Fl::box_dx(box()), Y = y() + Fl::box_dy(box());
        int W = w() - Fl::box_dw(box()), H = h() - Fl::box_dh(box());
        Fl_Label text = {label(),       nullptr,
                         nullptr,       labelfont(),
                         labelsize(),   active_r() ? labelcolor() : fl_inactive(labelcolor()),
                         FL_ALIGN_LEFT, static_cast<uchar>(labeltype())};
        int tw = 0, th = 0;
        text.measure(tw, th);
        int margin = sb->Margin, spacing = sb->Spacing;
        if (margin < 0 && spacing < 0) {
            margin = spacing = std::max(0, (W - glyph->w() - tw) / 3);
        } else if (margin < 0) {
            margin = std::max(0, (W - glyph->w() - spacing - tw) / 2);
        } else if (spacing < 0) {
            spacing = std::max(0, (W - margin - glyph->w() - tw) / 2);
        }
        fl_push_clip(X, Y, W, H);
        int gx = X + margin, gy = Y + (H - glyph->h()) / 2;
        glyph->draw(gx, gy);
        int tx = gx + glyph->w() + spacing;
        text.draw(tx, Y, X + W - tx, H, FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        fl_pop_clip();
    }
};

// A check box whose mark follows the model: a click asks the model to toggle. The box is a
// plain square: the scheme rounds its corners by a fixed amount, which turns the small box
// of a fitted caption into a circle, the look of a radio button.
struct CheckButton : Bound<Fl_Check_Button> {
    using Bound::Bound;
    void draw() override {
        if (box()) draw_box(box(), color());
        const int side = labelsize(), dx = Fl::box_dx(box()) + 2, dy = (h() - side) / 2;
        const int bx = x() + dx, by = y() + dy;
        fl_color(active_r() ? FL_BACKGROUND2_COLOR : fl_inactive(FL_BACKGROUND2_COLOR));
        fl_rectf(bx, by, side, side);
        fl_color(active_r() ? FL_DARK3 : fl_inactive(FL_DARK3));
        fl_rect(bx, by, side, side);
        if (value()) {
            // FLTK's own tick, three lines thick.
            fl_color(active_r() ? FL_SELECTION_COLOR : fl_inactive(FL_SELECTION_COLOR));
            int tx = bx + 3, tw = side - 6, d1 = tw / 3, d2 = tw - d1;
            int ty = by + (side + d2) / 2 - d1 - 2;
            for (int n = 0; n < 3; ++n, ++ty) {
                fl_line(tx, ty, tx + d1, ty + d1);
                fl_line(tx + d1, ty + d1, tx + tw - 1, ty + d1 - d2 + 1);
            }
        }
        draw_label(x() + side + 2 * dx, y(), w() - side - 2 * dx, h());
        if (Fl::focus() == this) draw_focus();
    }
    int handle(int e) override {
        switch (e) {
            case FL_PUSH:
                if (Fl::visible_focus()) take_focus();
                return 1;
            case FL_DRAG:
                return 1;
            case FL_RELEASE:
                if (Fl::event_inside(this))
                    control->UserClick(Fl::event_x() - x(), Fl::event_y() - y());
                return 1;
            case FL_KEYBOARD:
                if (Fl::event_key() == ' ') {
                    control->UserKeyPress(VK_SPACE, ShiftFromFl(Fl::event_state()));
                    return 1;
                }
                return 0;
            default:
                return Fl_Check_Button::handle(e);
        }
    }
};

// A control that paints itself: its bitmap, then its texts.
struct GraphicWidget : Bound<Fl_Widget> {
    using Bound::Bound;
    void draw() override {
        auto* g = static_cast<TGraphicControl*>(control);
        std::vector<TCanvasText> texts;
        TBitmap b = g->PaintToBitmap(&texts);
        std::vector<uchar> rgb(size_t(b.Width) * b.Height * 3);
        for (size_t i = 0; i < b.Pixels.size(); ++i) {
            rgb[i * 3] = (b.Pixels[i] >> 16) & 0xFF;
            rgb[i * 3 + 1] = (b.Pixels[i] >> 8) & 0xFF;
            rgb[i * 3 + 2] = b.Pixels[i] & 0xFF;
        }
        if (!b.Empty()) fl_draw_image(rgb.data(), x(), y(), b.Width, b.Height, 3);
        for (const TCanvasText& t : texts) {
            fl_font(ToFlFont(t.font), t.font.PixelHeight());
            fl_color(ToFl(t.color));
            Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_CLIP;
            if (t.flags & DT_CENTER) {
            } else if (t.flags & DT_RIGHT) {
                align |= FL_ALIGN_RIGHT;
            } else {
                align |= FL_ALIGN_LEFT;
            }
            if (t.flags & DT_BOTTOM)
                align |= FL_ALIGN_BOTTOM;
            else if (!(t.flags & DT_VCENTER) && (t.flags & DT_SINGLELINE))
                align |= FL_ALIGN_TOP;
            fl_draw(LabelText(t.text).c_str(), x() + t.rect.Left, y() + t.rect.Top, t.rect.Width(),
                    t.rect.Height(), align);
        }
    }
    int handle(int e) override {
        if (e == FL_PUSH) return 1;
        if (e == FL_RELEASE && Fl::event_inside(this)) {
            control->UserClick(Fl::event_x() - x(), Fl::event_y() - y());
            return 1;
        }
        return 0;
    }
};

// The model matches the menu shortcuts itself (before the form's key preview); the bar
// only shows them.
struct MenuBar : Fl_Menu_Bar {
    using Fl_Menu_Bar::Fl_Menu_Bar;
    int handle(int e) override { return e == FL_SHORTCUT ? 0 : Fl_Menu_Bar::handle(e); }
};

class FormWindow : public Fl_Double_Window {
  public:
    explicit FormWindow(TForm& f)
        : Fl_Double_Window(f.ClientWidth() > 0 ? f.ClientWidth() : 100,
                           (f.ClientHeight() > 0 ? f.ClientHeight() : 100) + MenuHeight(f)),
          form(f) {
        callback(CloseCallback, this);
        begin();
        if (form.Menu) menu = new MenuBar(0, 0, w(), TForm::MenuHeight);
        for (TControl* c : form.Controls())
            Build(c);
        drop = new DropTarget(0, MenuHeight(f), w(), h() - MenuHeight(f), form);
        end();
        resizable(drop);
        lastLeft = form.Left();
        lastTop = form.Top();
    }
    // Widgets go before the buffers and images they show.
    ~FormWindow() override {
        syncing = true;
        clear();
    }

    static int MenuHeight(const TForm& f) { return f.Menu ? TForm::MenuHeight : 0; }

    void resize(int X, int Y, int W, int H) override {
        bool sized = W != w() || H != h();
        Fl_Double_Window::resize(X, Y, W, H);
        if (syncing || !shown()) return;
        RunGuarded([&] {
            form.UserMoved(X, Y);
            lastLeft = X;
            lastTop = Y;
            if (sized) {
                form.UserResized(W, H - MenuHeight(form));
                Sync();
            }
        });
    }

    void Sync();
    // The cursor of the control under the mouse, unless the screen shows one of its own.
    void TrackCursor();

    TForm& form;
    Fl_Menu_Bar* menu = nullptr;
    DropTarget* drop = nullptr;
    std::vector<std::unique_ptr<Rec>> recs;
    std::string menuSignature;
    int lastLeft = 0, lastTop = 0;
    // The size limits last given: FLTK sends them to the server at every call.
    std::array<int, 4> sizeLimits{-1, -1, -1, -1};
    bool syncing = false;

  private:
    void Build(TControl* c);
    void SyncRec(Rec& r);
    void SyncMenu();
    void Geometry(TControl& c, int& x, int& y, int& w, int& h) const;

    static void CloseCallback(Fl_Widget*, void* data) {
        auto* self = static_cast<FormWindow*>(data);
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        self->form.UserClose();
    }
    static void ControlCallback(Fl_Widget* w, void* data);
};

std::map<const TForm*, std::unique_ptr<FormWindow>>& Windows() {
    static std::map<const TForm*, std::unique_ptr<FormWindow>> windows;
    return windows;
}
bool alive = false;

// A page's tab is drawn by its page control, in the page control's font.
const TFont& CaptionFont(const TControl& c) {
    auto* page = dynamic_cast<const TTabSheet*>(&c);
    return page && page->PageControl() ? page->PageControl()->Font : c.Font;
}

// FLTK draws a label's text three pixels in from the side it is aligned to (from both sides
// when the label is wider than 11), and wraps it at the room left between them.
constexpr int kLabelInset = 3;
int WrapWidth(int w) {
    return w > 11 ? w - 2 * kLabelInset : w;
}
// The width of a label that holds its text whole, the ink of its last glyph included, with a
// clear column beside it.
int LabelWidth(int drawn) {
    return kLabelInset + drawn + 1;
}

// A label's text at a face and size, measured only when one of them changed since the last
// time, kept in known.
const Rec::Measured& Measure(Rec::Measured& known, const std::string& label, Fl_Font font,
                             int size) {
    if (known.label == label && known.font == font && known.size == size) return known;
    fl_font(font, size);
    int mw = 0, mh = 0;
    fl_measure(label.c_str(), mw, mh);
    known = {label, font, size, DrawnWidth(label), mh, fl_height()};
    return known;
}

// FLTK's fonts run wider than the platform's: a caption is drawn at the largest size up to
// its font's (plus the backend's usual two pixels) at which it fits its control as drawn, the
// ink of a glyph that stands out past its advance included, down to three pixels less; the control
// clips whatever still does not fit. A word-wrapped label would lose whole lines at its bottom, and
// the faces fontconfig may answer with set their lines further apart: it goes down to 8 pixels,
// still readable, if it needs to. A fixed-pitch caption keeps its font's own size, the one memos
// show their text at, and is only clipped: such captions stand in columns that must line up.
constexpr int kSmallestWrapped = 8;
int OwnCaptionSize(TControl& c, Fl_Font font, const std::string& label, int w, int h) {
    if (font >= FL_COURIER && font <= FL_COURIER_BOLD_ITALIC) return CaptionFont(c).PixelHeight();
    int size = c.Font.PixelHeight() + 2;
    if (label.empty()) return size;
    auto lbl = dynamic_cast<TLabel*>(&c);
    bool check = dynamic_cast<TCheckBox*>(&c) != nullptr;
    bool button = dynamic_cast<TButton*>(&c) || dynamic_cast<TSpeedButton*>(&c);
    bool group = dynamic_cast<TGroupBox*>(&c) != nullptr;
    bool fixedLabel = lbl && (!lbl->AutoSize || lbl->WordWrap);
    // A label that sizes itself still has to fit inside the panel or group it stands on.
    bool inContainer = lbl && !fixedLabel && c.Parent() && !dynamic_cast<TForm*>(c.Parent());
    if (inContainer)
        w = lbl->Alignment == TAlignment::taRightJustify ? c.Left() + c.Width()
                                                         : c.Parent()->Width() - c.Left() - 2;
    if (!check && !button && !group && !fixedLabel && !inContainer) return size;
    // A speed button's glyph stands left of its caption.
    if (auto* sb = dynamic_cast<TSpeedButton*>(&c); sb && !sb->Glyph.Empty())
        w -= sb->Glyph.Width / std::max(1, sb->NumGlyphs) + std::max(0, sb->Margin) +
             std::max(0, sb->Spacing);
    static std::map<std::tuple<std::string, int, int, int, int, int>, int> known;
    int kind = check ? 1 : button ? 2 : group ? 3 : lbl->WordWrap ? 4 : 5;
    auto key = std::make_tuple(label, int(font), size, w, h, kind);
    if (auto it = known.find(key); it != known.end()) return it->second;
    const int smallest = kind == 4 ? std::min(size - 3, kSmallestWrapped) : size - 3;
    int fitted = FittingSize(size, smallest, [&](int s) {
        fl_font(font, s);
        if (kind == 4) {
            int mw = WrapWidth(w), mh = 0;
            fl_measure(label.c_str(), mw, mh);
            return mw <= WrapWidth(w) && mh <= h;
        }
        const int drawn = DrawnWidth(label);
        if (check) return drawn <= w - (s + 6) && FitsHeight(label, h);  // the box comes first
        if (button) return drawn <= w - 6;
        if (group) return drawn <= w - 16;
        return LabelWidth(drawn) <= w;
    });
    known.emplace(key, fitted);
    return fitted;
}

// Check boxes side by side share one size, the smallest any of them needs.
int CaptionSize(TControl& c, Fl_Font font, const std::string& label, int w, int h) {
    int size = OwnCaptionSize(c, font, label, w, h);
    if (!dynamic_cast<TCheckBox*>(&c) || !c.Parent()) return size;
    for (TControl* sibling : c.Parent()->Controls())
        if (sibling != &c && dynamic_cast<TCheckBox*>(sibling) && sibling->Visible() &&
            sibling->Font.PixelHeight() == c.Font.PixelHeight())
            size = std::min(
                size, OwnCaptionSize(*sibling, ToFlFont(sibling->Font), LabelText(sibling->Caption),
                                     sibling->Width(), sibling->Height()));
    return size;
}

// A widget's look is set only where the model's changed, and drawn again then: setting it
// unchanged would draw it again for nothing, sending the server the same pixels.
void SetColor(Fl_Widget& w, Fl_Color color) {
    if (w.color() == color) return;
    w.color(color);
    w.redraw();
}
void SetLabelColor(Fl_Widget& w, Fl_Color color) {
    if (w.labelcolor() == color) return;
    w.labelcolor(color);
    w.redraw();
}
void SetBox(Fl_Widget& w, Fl_Boxtype box) {
    if (w.box() == box) return;
    w.box(box);
    w.redraw();
}
void SetAlign(Fl_Widget& w, Fl_Align align) {
    if (w.align() == align) return;
    w.align(align);
    w.redraw();
}

void FormWindow::Geometry(TControl& c, int& x, int& y, int& w, int& h) const {
    x = c.Left();
    y = c.Top();
    w = c.Width();
    h = c.Height();
    TControl* p = c.Parent();
    if (c.Align == TAlign::alBottom && p) {
        TRect client = p->ClientRect();
        x = 0;
        y = client.Height() - h;
        w = client.Width();
    }
    for (; p && p != &form; p = p->Parent()) {
        x += p->Left();
        y += p->Top();
    }
    y += MenuHeight(form);
}

void FormWindow::ControlCallback(Fl_Widget* w, void* data) {
    auto* r = static_cast<Rec*>(data);
    RunGuarded([&] {
        if (auto* list = dynamic_cast<TListBox*>(r->control)) {
            auto* b = static_cast<Fl_Browser*>(w);
            int line = b->value();
            if (line > 0) list->UserSelect(line - 1, ShiftFromFl(Fl::event_state()));
        } else if (auto* pc = dynamic_cast<TPageControl*>(r->control)) {
            auto* tabs = static_cast<Fl_Tabs*>(w);
            Fl_Widget* v = tabs->value();
            for (int i = 0; i < tabs->children(); ++i)
                if (tabs->child(i) == v) pc->UserSelectPage(i);
        } else if (auto* cl = dynamic_cast<TCheckListBox*>(r->control)) {
            auto* b = static_cast<Fl_Check_Browser*>(w);
            int line = b->value();
            if (line > 0) cl->UserToggle(line - 1);
        } else {
            r->control->UserClick(Fl::event_x() - w->x(), Fl::event_y() - w->y());
        }
    });
}

void FormWindow::Build(TControl* c) {
    auto rec = std::make_unique<Rec>();
    Rec& r = *rec;
    r.control = c;
    int x, y, w, h;
    Geometry(*c, x, y, w, h);
    bool container = false;
    if (dynamic_cast<TCheckBox*>(c)) {
        r.widget = new CheckButton(x, y, w, h, c);
    } else if (auto* b = dynamic_cast<TButton*>(c)) {
        r.widget = b->Default ? new Fl_Return_Button(x, y, w, h) : new Fl_Button(x, y, w, h);
        r.widget->callback(ControlCallback, &r);
    } else if (dynamic_cast<TSpeedButton*>(c)) {
        r.widget = new SpeedButton(x, y, w, h, c);
        r.widget->callback(ControlCallback, &r);
        r.widget->visible_focus(0);
    } else if (auto* l = dynamic_cast<TListBox*>(c)) {
        Fl_Browser* b = NewListWidget(x, y, w, h, *l);
        b->callback(ControlCallback, &r);
        b->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        r.widget = b;
    } else if (dynamic_cast<TMemo*>(c)) {
        r.widget = NewMemoWidget(r, x, y, w, h);
    } else if (dynamic_cast<TCheckListBox*>(c)) {
        auto* b = new Fl_Check_Browser(x, y, w, h);
        b->callback(ControlCallback, &r);
        b->when(FL_WHEN_CHANGED);
        r.widget = b;
    } else if (dynamic_cast<TPageControl*>(c)) {
        auto* t = new Fl_Tabs(x, y, w, h);
        t->callback(ControlCallback, &r);
        r.widget = t;
        container = true;
    } else if (dynamic_cast<TTabSheet*>(c) || dynamic_cast<TGroupBox*>(c) ||
               dynamic_cast<TPanel*>(c)) {
        auto* g = new Fl_Group(x, y, w, h);
        g->clip_children(1);  // a control shows only inside the container it stands on
        if (auto* p = dynamic_cast<TPanel*>(c))
            g->box(p->BevelOuter == TBevelCut::bvLowered  ? FL_THIN_DOWN_BOX
                   : p->BevelOuter == TBevelCut::bvRaised ? FL_THIN_UP_BOX
                                                          : FL_FLAT_BOX);
        else if (dynamic_cast<TGroupBox*>(c))
            g->box(FL_ENGRAVED_FRAME), g->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        r.widget = g;
        container = true;
    } else if (dynamic_cast<TGraphicControl*>(c)) {
        r.widget = new GraphicWidget(x, y, w, h, c);
    } else {
        auto* box = new ClickBox(x, y, w, h, c);
        if (dynamic_cast<TStatusBar*>(c)) {
            box->box(FL_THIN_DOWN_BOX);
            box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        }
        r.widget = box;
    }
    recs.push_back(std::move(rec));
    if (container) {
        static_cast<Fl_Group*>(r.widget)->begin();
        for (TControl* child : c->Controls())
            Build(child);
        static_cast<Fl_Group*>(r.widget)->end();
        static_cast<Fl_Group*>(r.widget)->resizable(nullptr);
    }
}

void FormWindow::SyncMenu() {
    if (menu) SyncMenuBar(*menu, *form.Menu, menuSignature);
}

void FormWindow::SyncRec(Rec& r) {
    TControl& c = *r.control;
    Fl_Widget* w = r.widget;
    int x, y, wd, ht;
    Geometry(c, x, y, wd, ht);
    std::string label = LabelText(c.Caption);
    if (auto* s = dynamic_cast<TStatusBar*>(&c)) label = LabelText(" " + s->SimpleText);
    Fl_Font font = ToFlFont(CaptionFont(c));
    int size = CaptionSize(c, font, label, wd, ht);
    if (auto* lbl = dynamic_cast<TLabel*>(&c); lbl && !lbl->WordWrap) {
        const Rec::Measured& text = Measure(r.measured, label, font, size);
        if (lbl->AutoSize) {
            // An auto-sized label fits its text; a right-aligned one keeps its right edge.
            const int fitted = LabelWidth(text.drawn);
            if (lbl->Alignment == TAlignment::taRightJustify) x += wd - fitted;
            wd = fitted;
            ht = text.height;
        } else if (ht < text.lineHeight) {
            ht = text.lineHeight;  // room for one whole line of its text
        }
    }
    // The widget's own geometry counts: FLTK stretches the children of a resized window.
    if (x != w->x() || y != w->y() || wd != w->w() || ht != w->h()) {
        w->resize(x, y, wd, ht);
        w->redraw();
        if (w->parent()) w->parent()->redraw();
    }
    if (!dynamic_cast<TTabSheet*>(&c)) {
        if (c.Visible() && !w->visible())
            w->show();
        else if (!c.Visible() && w->visible())
            w->hide();
    }
    if (c.Enabled() != (w->active() != 0)) {
        c.Enabled() ? w->activate() : w->deactivate();
        w->redraw_label();
    }
    // A hint shows while the control or one of its parents asks for hints.
    bool hints = false;
    for (TControl* p = &c; p && !hints; p = p->Parent())
        hints = p->ShowHint;
    std::string tip = hints ? LabelText(c.Hint) : "";
    if (tip != (w->tooltip() ? w->tooltip() : ""))
        w->copy_tooltip(tip.empty() ? nullptr : tip.c_str());
    if (w->labelfont() != font || w->labelsize() != size) {
        w->labelfont(font);
        w->labelsize(size);
        w->redraw();
    }

    bool hasLabel = !dynamic_cast<TListBox*>(&c) && !dynamic_cast<TMemo*>(&c) &&
                    !dynamic_cast<TPanel*>(&c) && !dynamic_cast<TPageControl*>(&c) &&
                    !dynamic_cast<TGraphicControl*>(&c) && !dynamic_cast<TCheckListBox*>(&c) &&
                    !dynamic_cast<TImage*>(&c);
    if (hasLabel && label != (w->label() ? w->label() : "")) {
        w->copy_label(label.c_str());
        w->redraw_label();
        if (w->parent()) w->parent()->redraw();
    }

    if (auto* lbl = dynamic_cast<TLabel*>(&c)) {
        Fl_Align a = FL_ALIGN_INSIDE | FL_ALIGN_TOP;
        a |= lbl->Alignment == TAlignment::taRightJustify ? FL_ALIGN_RIGHT
             : lbl->Alignment == TAlignment::taCenter     ? 0
                                                          : FL_ALIGN_LEFT;
        if (lbl->WordWrap) a |= FL_ALIGN_WRAP;
        SetAlign(*w, a);
        SetLabelColor(*w, ToFl(lbl->Font.Color));
        if (lbl->Color != clNone && !lbl->Transparent) {
            SetBox(*w, FL_FLAT_BOX);
            SetColor(*w, ToFl(lbl->Color));
        }
    } else if (auto* cb = dynamic_cast<TCheckBox*>(&c)) {
        static_cast<Fl_Check_Button*>(w)->value(cb->Checked() ? 1 : 0);
        SetAlign(*w, FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    } else if (auto* sb = dynamic_cast<TSpeedButton*>(&c)) {
        SetBox(*w, sb->Down() ? FL_DOWN_BOX : sb->Flat ? FL_FLAT_BOX : FL_UP_BOX);
        if (sb->Glyph.Pixels != r.glyph) {
            r.glyph = sb->Glyph.Pixels;
            int cell = sb->Glyph.Width / (sb->NumGlyphs > 0 ? sb->NumGlyphs : 1);
            r.image = ImageOf(sb->Glyph, 0, cell);
            r.disabledImage = sb->NumGlyphs > 1 ? ImageOf(sb->Glyph, cell, cell) : nullptr;
            w->image(r.image.get());
            w->deimage(r.disabledImage.get());
            w->redraw();
        }
        if (sb->Margin != r.margin || sb->Spacing != r.spacing) {
            r.margin = sb->Margin;
            r.spacing = sb->Spacing;
            w->redraw();
        }
    } else if (auto* lb = dynamic_cast<TListBox*>(&c)) {
        SyncListBox(r, *lb);
    } else if (auto* cl = dynamic_cast<TCheckListBox*>(&c)) {
        SyncCheckListBox(r, *cl);
    } else if (auto* memo = dynamic_cast<TMemo*>(&c)) {
        SyncMemo(r, *memo);
    } else if (auto* pc = dynamic_cast<TPageControl*>(&c)) {
        auto* tabs = static_cast<Fl_Tabs*>(w);
        int index = pc->ActivePageIndex();
        if (index >= 0 && index < tabs->children() && tabs->value() != tabs->child(index))
            tabs->value(tabs->child(index));
    } else if (auto* img = dynamic_cast<TImage*>(&c)) {
        if (img->Picture.Data != r.picture) {
            r.picture = img->Picture.Data;
            r.image.reset();
            if (!r.picture.empty() && img->Picture.Format == "jpeg")
                r.image = std::make_unique<Fl_JPEG_Image>(nullptr, r.picture.data());
            w->image(r.image && r.image->w() > 0 ? r.image.get() : nullptr);
            w->align(FL_ALIGN_INSIDE | FL_ALIGN_CLIP | (img->Center ? 0 : FL_ALIGN_TOP_LEFT));
            w->redraw();
        }
    } else if (dynamic_cast<TGraphicControl*>(&c)) {
        if (c.PaintRequests() != r.paintRequests) {
            r.paintRequests = c.PaintRequests();
            w->redraw();
        }
    } else if (dynamic_cast<TGroupBox*>(&c) || dynamic_cast<TPanel*>(&c)) {
        if (c.Color != clNone) SetColor(*w, ToFl(c.Color));
    }
}

void FormWindow::Sync() {
    syncing = true;
    std::string title = form.Caption;
    if (title != (label() ? label() : "")) copy_label(title.c_str());
    int wantH = form.ClientHeight() + MenuHeight(form);
    if (form.ClientWidth() != w() || wantH != h()) size(form.ClientWidth(), wantH);
    if (form.Left() != lastLeft || form.Top() != lastTop) {
        position(form.Left(), form.Top());
        lastLeft = form.Left();
        lastTop = form.Top();
    }
    std::array<int, 4> limits{w(), h(), w(), h()};
    if (form.BorderStyle == TFormBorderStyle::bsSizeable) {
        int minW =
            form.Constraints.MinWidth > 0 ? form.Constraints.MinWidth - TForm::FrameWidth : 50;
        int minH =
            form.Constraints.MinHeight > 0 ? form.Constraints.MinHeight - TForm::FrameHeight : 50;
        limits = {minW > 10 ? minW : 10, minH > 10 ? minH : 10, 0, 0};
    }
    if (limits != sizeLimits) {
        size_range(limits[0], limits[1], limits[2], limits[3]);
        sizeLimits = limits;
    }
    SetColor(*this, ToFl(form.Color));
    if (menu) menu->resize(0, 0, w(), TForm::MenuHeight);
    drop->resize(0, MenuHeight(form), w(), h() - MenuHeight(form));
    SyncMenu();
    for (auto& r : recs)
        SyncRec(*r);
    syncing = false;
}

void FormWindow::TrackCursor() {
    TCursor wanted = Screen->Cursor();
    if (wanted == TCursor::crDefault) {
        int ex = Fl::event_x(), ey = Fl::event_y();
        for (auto it = recs.rbegin(); it != recs.rend(); ++it) {
            Fl_Widget* w = (*it)->widget;
            if (w->visible_r() && ex >= w->x() && ey >= w->y() && ex < w->x() + w->w() &&
                ey < w->y() + w->h()) {
                wanted = (*it)->control->Cursor;
                break;
            }
        }
    }
    cursor(ToFlCursor(wanted));
}

FormWindow& Ensure(TForm& form) {
    auto& slot = Windows()[&form];
    if (!slot) slot = std::make_unique<FormWindow>(form);
    return *slot;
}

void ShowForm(TForm& form) {
    FormWindow& win = Ensure(form);
    win.Sync();
    // A modal window blocks the others only when it is shown as one.
    if (win.shown() && (win.modal() != 0) != form.Modal()) win.hide();
    if (form.Modal())
        win.set_modal();
    else
        win.set_non_modal();
    if (!win.shown()) {
        if (form.Position == TPosition::poScreenCenter ||
            form.Position == TPosition::poMainFormCenter)
            win.position((Fl::w() - win.w()) / 2, (Fl::h() - win.h()) / 2);
        else
            win.position(form.Left(), form.Top());
    }
    win.show();
    win.cursor(ToFlCursor(Screen->Cursor()));
}

// Whether the program's own loop runs (Application->Run), which ends once it is told to.
bool running = false;

// Whether the innermost loop of the backend that waits for events has what it waits for:
// the program's end, or the result of the modal form it shows. Neither comes with an event
// when a timeout brought it about.
bool LoopHasItsEnd() {
    if (Fl::grab()) return false;  // a menu's own loop
    if (const TForm* modal = Application->ModalForm())
        return modal->ModalResult != 0 && Fl::modal() && Fl::modal() == FltkWindow(*modal);
    return running && !Fl::modal() && (Application->Terminated() || !Fl::first_window());
}

void Wake(void*) {}

// Before FLTK draws and waits, after whatever woke it (an event, a timeout, a file
// descriptor): the model changes only in what runs then, so the windows show it with no
// timer of their own, and an idle program does not wake. A loop that may end does not wait.
void SyncBeforeWaiting(void*) {
    SyncAllForms();
    if (LoopHasItsEnd()) Fl::add_timeout(0, Wake);
}

// Whether the event may reach a handler of the model: after it the windows show the
// model's state.
bool ReachesModel(int event) {
    switch (event) {
        case FL_PUSH:
        case FL_DRAG:
        case FL_RELEASE:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
        case FL_PASTE:
        case FL_CLOSE:
            return true;
        default:
            return false;
    }
}

// Whether a modal window other than window (or the window it stands in) is up. An open
// menu holds the grab and runs its own loop, also the menu of a modal window.
bool BehindModal(Fl_Window* window) {
    Fl_Window* modal = Fl::modal();
    if (!modal || !window || Fl::grab()) return false;
    Fl_Window* top = window;
    while (top->window())
        top = top->window();
    return top != modal;
}

// Every event passes here, also in the loops of menus and modal windows: the form sees a
// key before its widgets, and the windows are brought up to date after any event that may
// have run a handler, so the widgets themselves never sync.
int Dispatch(int event, Fl_Window* window) {
    auto* fw = dynamic_cast<FormWindow*>(window);
    if (fw && (event == FL_MOVE || event == FL_ENTER)) fw->TrackCursor();
    // While a modal window or message box is up, the windows behind it take no key: no
    // command, no menu shortcut, nothing for their widgets. FLTK refuses their clicks.
    bool key = event == FL_KEYBOARD || event == FL_KEYUP || event == FL_SHORTCUT;
    if (key && BehindModal(window)) return 1;
    WORD vk = event == FL_KEYBOARD ? VkFromFl(Fl::event_key()) : 0;
    int result = fw && vk && fw->form.UserKeyDown(vk, ShiftFromFl(Fl::event_state()))
                     ? 1
                     : Fl::handle_(event, window);
    if (ReachesModel(event)) SyncAllForms();
    return result;
}

// While a run lets no event through (it awaits a program, or shows its state on its way),
// drags, clicks and keys meant for the program's windows are answered all the same.
void AnswerWhileBusy() {
    AnswerRefusedDrags();
    FenceRunInput();
}

}  // namespace

void SyncAllForms() {
    if (!alive) return;
    RunGuarded([] {
        for (auto& [form, window] : Windows())
            if (window->shown()) window->Sync();
    });
}

unsigned long FltkWindowId(const TForm& form) {
    auto it = Windows().find(&form);
    if (it == Windows().end() || !it->second->shown()) return 0;
    return X11WindowOf(it->second.get());
}

TForm* FltkFormOf(unsigned long xid) {
    for (auto& [form, window] : Windows())
        if (window->shown() && X11WindowOf(window.get()) == xid) return &window->form;
    return nullptr;
}

Fl_Widget* FltkWidget(const TControl& control) {
    for (auto& [form, window] : Windows())
        for (auto& r : window->recs)
            if (r->control == &control) return r->widget;
    return nullptr;
}

Fl_Double_Window* FltkWindow(const TForm& form) {
    auto it = Windows().find(&form);
    return it == Windows().end() ? nullptr : it->second.get();
}

void UseFltkBackend() {
    if (alive) return;
    alive = true;
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::scheme("gtk+");
    // The program's own name as the windows' X class (FLTK capitalises the class half), so
    // task bars tell the programs apart.
    std::string name = ExtractFileName(Application->ExeName());
    name = name.substr(0, name.find('.'));
    if (!name.empty()) Fl_Window::default_xclass(name.c_str());
    RegisterFonts();
    UseFontFallback();
    Fl::event_dispatch(Dispatch);
    Fl::add_check(SyncBeforeWaiting);

    TBackend& b = Application->Backend;
    b.run = [] {
        running = true;
        while (!Application->Terminated() && Fl::first_window())
            Fl::wait();
        running = false;
    };
    b.processMessages = [] {
        SyncAllForms();
        Fl::check();
    };
    b.showForm = ShowForm;
    b.hideForm = [](TForm& form) {
        auto it = Windows().find(&form);
        if (it != Windows().end()) it->second->hide();
    };
    b.runModal = [](TForm& form) {
        FormWindow& win = Ensure(form);
        if (!win.shown() || !win.modal()) ShowForm(form);
        while (form.ModalResult == 0 && win.shown())
            Fl::wait();
    };
    b.formDestroyed = [](TForm& form) {
        if (!alive) return;
        ForgetDrop(form);
        Windows().erase(&form);
    };
    b.runEnded = [](TForm& form) {
        FenceDrops(form);
        FenceInputAfterRun();
    };
    b.memoRows = MemoRows;
    b.update = [] {
        SyncAllForms();
        Fl::flush();
        AnswerWhileBusy();
    };
    b.setCursor = [update = b.update](TCursor c) {
        for (auto& [form, window] : Windows())
            if (window->shown()) window->cursor(ToFlCursor(c));
        update();
    };

    InstallDialogHooks();
    InstallX11WindowList();
    InstallDragAnswers();
    InstallInputFence();
    SetWhileAwaiting(AnswerWhileBusy);
}
