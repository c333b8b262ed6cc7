// The X11 headers that FLTK pulls in name a type Screen, which is the screen object here.
#define Screen X11Screen
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#undef Screen

#include "FltkBackend.h"

#include <map>
#include <memory>

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "FolderDialog.h"
#include "SysUtils.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TStatusBar.h"
#include "X11WindowList.h"

namespace {

Fl_Color ToFl(TColor color) {
    TColor rgb = ColorToRGB(color);
    return fl_rgb_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Fl_Font ToFlFont(const TFont& font) {
    std::string name = LowerCase(font.Name);
    bool mono = name.find("consolas") != std::string::npos ||
                name.find("courier") != std::string::npos || name.find("mono") != std::string::npos;
    int face = (font.Style & fsBold ? 1 : 0) + (font.Style & fsItalic ? 2 : 0);
    return (mono ? FL_COURIER : FL_HELVETICA) + face;
}

// FLTK draws "@" as the start of a symbol.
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

struct Rec;

// A widget that knows the control it shows.
template <typename Base>
struct Bound : Base {
    Bound(int x, int y, int w, int h, TControl* c) : Base(x, y, w, h), control(c) {}
    TControl* control;
};

// Labels, images and status bars: a click reaches the control's OnClick.
struct ClickBox : Bound<Fl_Box> {
    using Bound::Bound;
    int handle(int e) override {
        if (e == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) return 1;
        if (e == FL_RELEASE && Fl::event_inside(this)) {
            if (Fl::event_clicks() > 0)
                control->UserDblClick(Fl::event_x() - x(), Fl::event_y() - y());
            else
                control->UserClick(Fl::event_x() - x(), Fl::event_y() - y());
            SyncAllForms();
            return 1;
        }
        return Fl_Box::handle(e);
    }
};

// A check box whose mark follows the model: a click asks the model to toggle.
struct CheckButton : Bound<Fl_Check_Button> {
    using Bound::Bound;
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
                SyncAllForms();
                return 1;
            case FL_KEYBOARD:
                if (Fl::event_key() == ' ') {
                    control->UserKeyPress(VK_SPACE, ShiftFromFl(Fl::event_state()));
                    SyncAllForms();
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
            SyncAllForms();
            return 1;
        }
        return 0;
    }
};

// Covers the client area and takes file drops; every other event passes to the widgets
// below it.
struct DropTarget : Fl_Box {
    DropTarget(int x, int y, int w, int h, TForm& f) : Fl_Box(x, y, w, h), form(f) {}
    TForm& form;
    int handle(int e) override {
        switch (e) {
            case FL_DND_ENTER:
            case FL_DND_DRAG:
            case FL_DND_RELEASE:
                return form.AcceptFiles ? 1 : 0;
            case FL_DND_LEAVE:
                return 1;
            case FL_PASTE: {
                std::vector<std::string> files = ParseDroppedFiles(
                    std::string(Fl::event_text() ? Fl::event_text() : "", Fl::event_length()));
                form.UserDropFiles(files);
                SyncAllForms();
                return 1;
            }
            default:
                return 0;
        }
    }
};

// The model matches the menu shortcuts itself (before the form's key preview); the bar
// only shows them.
struct MenuBar : Fl_Menu_Bar {
    using Fl_Menu_Bar::Fl_Menu_Bar;
    int handle(int e) override { return e == FL_SHORTCUT ? 0 : Fl_Menu_Bar::handle(e); }
};

struct Rec {
    TControl* control = nullptr;
    Fl_Widget* widget = nullptr;
    std::vector<std::string> items;
    std::vector<bool> marks;
    unsigned scrollRequests = 0;
    unsigned paintRequests = 0;
    std::string text;
    std::vector<std::uint32_t> glyph;
    std::vector<unsigned char> picture;
    std::unique_ptr<Fl_Image> image;
    std::unique_ptr<Fl_Image> disabledImage;
    std::unique_ptr<Fl_Text_Buffer> buffer;
    int x = -1, y = -1, w = -1, h = -1;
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
        try {
            form.UserMoved(X, Y);
            lastLeft = X;
            lastTop = Y;
            if (sized) {
                form.UserResized(W, H - MenuHeight(form));
                Sync();
            }
        } catch (...) {
            Application->HandleException();
        }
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
        SyncAllForms();
    }
    static void ControlCallback(Fl_Widget* w, void* data);
};

std::map<const TForm*, std::unique_ptr<FormWindow>>& Windows() {
    static std::map<const TForm*, std::unique_ptr<FormWindow>> windows;
    return windows;
}
bool alive = false;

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
    try {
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
    } catch (...) {
        Application->HandleException();
    }
    SyncAllForms();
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
        r.widget = new Fl_Button(x, y, w, h);
        r.widget->callback(ControlCallback, &r);
        r.widget->visible_focus(0);
    } else if (auto* l = dynamic_cast<TListBox*>(c)) {
        Fl_Browser* b = l->MultiSelect ? static_cast<Fl_Browser*>(new Fl_Multi_Browser(x, y, w, h))
                                       : new Fl_Hold_Browser(x, y, w, h);
        b->callback(ControlCallback, &r);
        b->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        r.widget = b;
    } else if (auto* m = dynamic_cast<TMemo*>(c)) {
        auto* t = new Fl_Text_Display(x, y, w, h);
        r.buffer = std::make_unique<Fl_Text_Buffer>();
        t->buffer(r.buffer.get());
        (void)m;
        r.widget = t;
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
    if (!menu) return;
    std::string sig;
    std::function<void(TMenuItem&, int)> walk = [&](TMenuItem& item, int depth) {
        for (TMenuItem* child : item.Items()) {
            sig += std::to_string(depth) + child->Caption + (child->Enabled ? "1" : "0") +
                   (child->Visible ? "1" : "0") + std::to_string(child->ShortCut) + "\n";
            walk(*child, depth + 1);
        }
    };
    walk(form.Menu->Items(), 0);
    if (sig == menuSignature) return;
    menuSignature = sig;
    menu->clear();
    std::function<void(TMenuItem&, const std::string&)> add = [&](TMenuItem& item,
                                                                  const std::string& path) {
        for (TMenuItem* child : item.Items()) {
            if (!child->Visible) continue;
            if (child->IsLine()) {
                int last = menu->size() - 2;
                if (last >= 0) {
                    auto* items = const_cast<Fl_Menu_Item*>(menu->menu());
                    items[last].flags |= FL_MENU_DIVIDER;
                }
                continue;
            }
            std::string caption;
            for (char ch : child->Caption) {
                if (ch == '/' || ch == '\\' || ch == '_') caption += '\\';
                caption += ch;
            }
            std::string full = path.empty() ? caption : path + "/" + caption;
            int flags = child->Enabled ? 0 : FL_MENU_INACTIVE;
            if (!child->Items().empty()) {
                menu->add(full.c_str(), 0, nullptr, nullptr, flags | FL_SUBMENU);
                add(*child, full);
            } else {
                TShiftState shift = child->ShortCut >> 16;
                WORD key = child->ShortCut & 0xFFFF;
                int sc = 0;
                if (key) {
                    sc = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
                    if (shift & ssCtrl) sc |= FL_CTRL;
                    if (shift & ssAlt) sc |= FL_ALT;
                    if (shift & ssShift) sc |= FL_SHIFT;
                }
                menu->add(
                    full.c_str(), sc,
                    [](Fl_Widget*, void* data) {
                        static_cast<TMenuItem*>(data)->UserClick();
                        SyncAllForms();
                    },
                    child, flags);
            }
        }
    };
    add(form.Menu->Items(), "");
}

void FormWindow::SyncRec(Rec& r) {
    TControl& c = *r.control;
    Fl_Widget* w = r.widget;
    int x, y, wd, ht;
    Geometry(c, x, y, wd, ht);
    std::string label = LabelText(c.Caption);
    if (auto* s = dynamic_cast<TStatusBar*>(&c)) label = LabelText(" " + s->SimpleText);
    if (auto* lbl = dynamic_cast<TLabel*>(&c); lbl && lbl->AutoSize && !lbl->WordWrap) {
        // An auto-sized label fits its text; a right-aligned one keeps its right edge.
        int mw = 0, mh = 0;
        fl_font(ToFlFont(c.Font), c.Font.PixelHeight() + 2);
        fl_measure(label.c_str(), mw, mh);
        if (lbl->Alignment == TAlignment::taRightJustify) x += wd - (mw + 2);
        wd = mw + 2;
        ht = mh;
    }
    if (x != r.x || y != r.y || wd != r.w || ht != r.h) {
        w->resize(x, y, wd, ht);
        r.x = x, r.y = y, r.w = wd, r.h = ht;
        w->redraw();
    }
    if (!dynamic_cast<TTabSheet*>(&c)) {
        if (c.Visible() && !w->visible())
            w->show();
        else if (!c.Visible() && w->visible())
            w->hide();
    }
    if (c.Enabled() != (w->active() != 0)) c.Enabled() ? w->activate() : w->deactivate();
    // A hint shows while the control or one of its parents asks for hints.
    bool hints = false;
    for (TControl* p = &c; p && !hints; p = p->Parent())
        hints = p->ShowHint;
    std::string tip = hints ? c.Hint : "";
    if (tip != (w->tooltip() ? w->tooltip() : ""))
        w->copy_tooltip(tip.empty() ? nullptr : tip.c_str());
    w->labelfont(ToFlFont(c.Font));
    w->labelsize(c.Font.PixelHeight() + 2);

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
        w->align(a);
        w->labelcolor(ToFl(lbl->Font.Color));
        if (lbl->Color != clNone && !lbl->Transparent) {
            w->box(FL_FLAT_BOX);
            w->color(ToFl(lbl->Color));
        }
    } else if (auto* cb = dynamic_cast<TCheckBox*>(&c)) {
        static_cast<Fl_Check_Button*>(w)->value(cb->Checked() ? 1 : 0);
    } else if (auto* sb = dynamic_cast<TSpeedButton*>(&c)) {
        w->box(sb->Down() ? FL_DOWN_BOX : sb->Flat ? FL_FLAT_BOX : FL_UP_BOX);
        if (sb->Glyph.Pixels != r.glyph) {
            r.glyph = sb->Glyph.Pixels;
            int cell = sb->Glyph.Width / (sb->NumGlyphs > 0 ? sb->NumGlyphs : 1);
            r.image = ImageOf(sb->Glyph, 0, cell);
            r.disabledImage = sb->NumGlyphs > 1 ? ImageOf(sb->Glyph, cell, cell) : nullptr;
            w->image(r.image.get());
            w->deimage(r.disabledImage.get());
        }
        w->redraw();
    } else if (auto* lb = dynamic_cast<TListBox*>(&c)) {
        auto* b = static_cast<Fl_Browser*>(w);
        b->textfont(ToFlFont(lb->Font));
        b->textsize(lb->Font.PixelHeight());
        const TStringList& items = lb->Items();
        size_t n = static_cast<size_t>(items.Count());
        size_t same = 0;
        while (same < n && same < r.items.size() && r.items[same] == items[int(same)])
            ++same;
        if (same < r.items.size()) {
            // Lines that changed or went lose their selection.
            for (size_t i = r.items.size(); i > same; --i) {
                b->remove(int(i));
                lb->SetSelected(int(i - 1), false);
            }
            r.items.resize(same);
        }
        for (size_t i = same; i < n; ++i) {
            r.items.emplace_back(items[int(i)]);
            // "@." ends the browser's format codes: the rest of the line shows as it is.
            b->add(("@." + r.items.back()).c_str());
        }
        for (int i = 0; i < int(n); ++i) {
            bool sel = lb->MultiSelect ? lb->Selected(i) : i == lb->ItemIndex();
            if ((b->selected(i + 1) != 0) != sel) b->select(i + 1, sel ? 1 : 0);
        }
        if (lb->ScrollRequests() != r.scrollRequests) {
            r.scrollRequests = lb->ScrollRequests();
            int line = lb->ItemIndex() + 1;
            if (line > 0 && !b->displayed(line)) b->bottomline(line);
        }
    } else if (auto* cl = dynamic_cast<TCheckListBox*>(&c)) {
        auto* b = static_cast<Fl_Check_Browser*>(w);
        std::vector<std::string> items;
        std::vector<bool> marks;
        for (int i = 0; i < cl->Items().Count(); ++i) {
            items.emplace_back(cl->Items()[i]);
            marks.push_back(cl->Checked(i));
        }
        if (items != r.items || marks != r.marks) {
            b->clear();
            for (size_t i = 0; i < items.size(); ++i)
                b->add(items[i].c_str(), marks[i] ? 1 : 0);
            r.items = items;
            r.marks = marks;
        }
    } else if (auto* memo = dynamic_cast<TMemo*>(&c)) {
        auto* t = static_cast<Fl_Text_Display*>(w);
        std::string text;
        for (int i = 0; i < memo->Lines().Count(); ++i) {
            if (i) text += '\n';
            text += memo->Lines()[i];
        }
        if (text != r.text) {
            r.text = text;
            r.buffer->text(text.c_str());
        }
        t->textfont(ToFlFont(memo->Font));
        t->textsize(memo->Font.PixelHeight());
        t->wrap_mode(memo->WordWrap ? Fl_Text_Display::WRAP_AT_BOUNDS : Fl_Text_Display::WRAP_NONE,
                     0);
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
        if (c.Color != clNone) w->color(ToFl(c.Color));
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
    bool fixed = form.BorderStyle != TFormBorderStyle::bsSizeable;
    if (fixed) {
        size_range(w(), h(), w(), h());
    } else {
        int minW =
            form.Constraints.MinWidth > 0 ? form.Constraints.MinWidth - TForm::FrameWidth : 50;
        int minH =
            form.Constraints.MinHeight > 0 ? form.Constraints.MinHeight - TForm::FrameHeight : 50;
        size_range(minW > 10 ? minW : 10, minH > 10 ? minH : 10);
    }
    color(ToFl(form.Color));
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

void SyncTimer(void*) {
    SyncAllForms();
    Fl::repeat_timeout(0.25, SyncTimer);
}

int Dispatch(int event, Fl_Window* window) {
    auto* fw = dynamic_cast<FormWindow*>(window);
    if (fw && (event == FL_KEYBOARD || event == FL_SHORTCUT)) {
        WORD key = VkFromFl(Fl::event_key());
        if (key && event == FL_KEYBOARD) {
            bool taken = fw->form.UserKeyDown(key, ShiftFromFl(Fl::event_state()));
            SyncAllForms();
            if (taken) return 1;
        }
    }
    if (fw && (event == FL_MOVE || event == FL_ENTER)) fw->TrackCursor();
    int result = Fl::handle_(event, window);
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_PASTE:
            SyncAllForms();
            break;
        default:
            break;
    }
    return result;
}

std::string FilterToPattern(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::string pattern;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!pattern.empty()) pattern += '\t';
        std::string masks = parts[i + 1];
        for (char& ch : masks)
            if (ch == ';') ch = ',';
        pattern += parts[i] + " (" +
                   (masks.find(',') != std::string::npos ? "{" + masks + "}" : masks) + ")";
    }
    return pattern.empty() ? "*" : pattern;
}

}  // namespace

std::vector<std::string> ParseDroppedFiles(const std::string& text) {
    std::vector<std::string> files;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.pop_back();
        if (line.empty()) continue;
        if (line.rfind("file://", 0) == 0) {
            size_t slash = line.find('/', 7);
            line = slash == std::string::npos ? "" : line.substr(slash);
            std::string decoded;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '%' && i + 2 < line.size() &&
                    isxdigit(static_cast<unsigned char>(line[i + 1])) &&
                    isxdigit(static_cast<unsigned char>(line[i + 2]))) {
                    decoded += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    decoded += line[i];
                }
            }
            line = decoded;
        }
        if (!line.empty()) files.push_back(line);
    }
    return files;
}

void SyncAllForms() {
    if (!alive) return;
    try {
        for (auto& [form, window] : Windows())
            if (window->shown()) window->Sync();
    } catch (...) {
        Application->HandleException();
    }
}

unsigned long FltkWindowId(const TForm& form) {
    auto it = Windows().find(&form);
    if (it == Windows().end() || !it->second->shown()) return 0;
    return X11WindowOf(it->second.get());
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
    Fl::event_dispatch(Dispatch);
    Fl::add_timeout(0.25, SyncTimer);
    fl_message_hotspot(0);

    TBackend& b = Application->Backend;
    b.run = [] {
        while (!Application->Terminated()) {
            if (!Fl::first_window()) break;
            Fl::wait(0.5);
        }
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
        if (alive) Windows().erase(&form);
    };
    b.setCursor = [](TCursor c) {
        for (auto& [form, window] : Windows())
            if (window->shown()) window->cursor(ToFlCursor(c));
        SyncAllForms();
        Fl::flush();
    };

    DialogHooks& d = Dialogs();
    d.beep = [] { fl_beep(FL_BEEP_DEFAULT); };
    d.messageBox = [](const std::string& text, TMsgDlgType type, int buttons) {
        SyncAllForms();
        fl_message_title(Application->Title.c_str());
        if (buttons & (mbYes | mbNo)) {
            int r = fl_choice("%s", "No", "Yes", nullptr, text.c_str());
            return r == 1 ? static_cast<int>(mrYes) : static_cast<int>(mrNo);
        }
        if (buttons & mbCancel) {
            int r = fl_choice("%s", "Cancel", "OK", nullptr, text.c_str());
            return r == 1 ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        }
        if (type == TMsgDlgType::mtError || type == TMsgDlgType::mtWarning)
            fl_alert("%s", text.c_str());
        else
            fl_message("%s", text.c_str());
        return static_cast<int>(mrOk);
    };
    d.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value) {
        fl_message_title(caption.c_str());
        const char* answer = fl_input("%s", value.c_str(), prompt.c_str());
        if (!answer) return false;
        value = answer;
        return true;
    };

    FileDialogs().openFile = [](TOpenDialog& dialog) {
        SyncAllForms();
        std::string dir = dialog.InitialDir.empty() ? "." : dialog.InitialDir;
        Fl_File_Chooser chooser(dir.c_str(), FilterToPattern(dialog.Filter).c_str(),
                                Fl_File_Chooser::SINGLE,
                                dialog.Title.empty() ? "Open" : dialog.Title.c_str());
        chooser.show();
        while (chooser.shown())
            Fl::wait();
        if (!chooser.value()) return false;
        dialog.FileName = chooser.value();
        return true;
    };
    FileDialogs().browseFolder = RunFolderDialog;

    InstallX11WindowList();
}
