// The menu bar: the model's visible items with their shortcuts, separators drawn below the
// item before them. The model matches the shortcuts itself; the bar only shows them.
#define Screen X11Screen
#include <FL/fl_draw.H>
#undef Screen

#include <functional>

#include "FltkInternal.h"
#include "Menus.h"

namespace {

// A caption as the bar's path syntax and label drawing leave it.
std::string MenuCaption(const std::string& caption) {
    std::string out;
    for (char ch : LabelText(caption)) {
        if (ch == '/' || ch == '\\' || ch == '_') out += '\\';
        out += ch;
    }
    return out;
}

// FLTK leaves only a few pixels between the widest caption and the shortcuts; a caption
// with a shortcut is measured two letters wider, so the menu opens with a gap before them.
constexpr Fl_Labeltype kShortcutCaption = FL_FREE_LABELTYPE;

void DrawShortcutCaption(const Fl_Label* l, int x, int y, int w, int h, Fl_Align align) {
    fl_font(l->font, l->size);
    fl_color(l->color);
    fl_draw(l->value, x, y, w, h, align, l->image);
}

void MeasureShortcutCaption(const Fl_Label* l, int& w, int& h) {
    fl_font(l->font, l->size);
    fl_measure(l->value, w, h);
    w += int(fl_width("MM"));
}

int FlShortcut(TShortCut shortCut) {
    TShiftState shift = shortCut >> 16;
    WORD key = shortCut & 0xFFFF;
    if (!key) return 0;
    int sc = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    if (shift & ssCtrl) sc |= FL_CTRL;
    if (shift & ssAlt) sc |= FL_ALT;
    if (shift & ssShift) sc |= FL_SHIFT;
    return sc;
}

void AddItems(Fl_Menu_Bar& bar, TMenuItem& parent, const std::string& path) {
    int previous = -1;  // the last item added on this level
    for (TMenuItem* child : parent.Items()) {
        if (!child->Visible) continue;
        if (child->IsLine()) {
            if (previous >= 0) bar.mode(previous, bar.mode(previous) | FL_MENU_DIVIDER);
            continue;
        }
        std::string full =
            path.empty() ? MenuCaption(child->Caption) : path + "/" + MenuCaption(child->Caption);
        int flags = child->Enabled ? 0 : FL_MENU_INACTIVE;
        if (!child->Items().empty()) {
            previous = bar.add(full.c_str(), 0, nullptr, nullptr, flags | FL_SUBMENU);
            AddItems(bar, *child, full);
        } else {
            int shortcut = FlShortcut(child->ShortCut);
            previous = bar.add(
                full.c_str(), shortcut,
                [](Fl_Widget*, void* data) { static_cast<TMenuItem*>(data)->UserClick(); }, child,
                flags);
            // The bar owns its copies of the items.
            if (shortcut && !path.empty())
                const_cast<Fl_Menu_Item*>(bar.menu() + previous)->labeltype(kShortcutCaption);
        }
    }
}

}  // namespace

void SyncMenuBar(Fl_Menu_Bar& bar, TMainMenu& menu, std::string& signature) {
    std::string sig;
    std::function<void(TMenuItem&, int)> walk = [&](TMenuItem& item, int depth) {
        for (TMenuItem* child : item.Items()) {
            sig += std::to_string(depth) + child->Caption + (child->Enabled ? "1" : "0") +
                   (child->Visible ? "1" : "0") + std::to_string(child->ShortCut) + "\n";
            walk(*child, depth + 1);
        }
    };
    walk(menu.Items(), 0);
    if (sig == signature) return;
    signature = sig;
    static bool registered = false;
    if (!registered)
        Fl::set_labeltype(kShortcutCaption, DrawShortcutCaption, MeasureShortcutCaption);
    registered = true;
    bar.clear();
    AddItems(bar, menu.Items(), "");
    bar.redraw();
}
