// Whether a caption shows whole as its window draws it: its text's ink stops inside the control,
// a column of background before the edge it is drawn up to, so no glyph is cut there.
#pragma once

#define Screen X11Screen
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Window.H>
#undef Screen

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls.h"
#include "DesktopSession.h"
#include "FltkBackend.h"

namespace desktop {

// The part of a widget its caption is drawn in, as the window shows it: a check box's right of
// its box, a button's and a group's inside their frames, each cut to the groups around it.
struct CaptionArea {
    int x = 0, y = 0, w = 0, h = 0;
};

inline CaptionArea CaptionAreaOf(Fl_Widget* widget) {
    CaptionArea a{widget->x(), widget->y(), widget->w(), widget->h()};
    if (dynamic_cast<Fl_Check_Button*>(widget)) {
        const int box = widget->labelsize() + 4;
        a.x += box, a.w -= box;
    } else if (dynamic_cast<Fl_Button*>(widget) || widget->as_group()) {
        const Fl_Boxtype box = widget->box();
        a.x += Fl::box_dx(box), a.y += Fl::box_dy(box);
        a.w -= Fl::box_dw(box), a.h -= Fl::box_dh(box);
    }
    for (Fl_Group* g = widget->parent(); g && !g->as_window(); g = g->parent()) {
        const int right = std::min(a.x + a.w, g->x() + g->w());
        const int bottom = std::min(a.y + a.h, g->y() + g->h());
        a.x = std::max(a.x, g->x()), a.y = std::max(a.y, g->y());
        a.w = right - a.x, a.h = bottom - a.y;
    }
    return a;
}

// Why the caption of a shown control is not drawn whole; "" when it is. Its ink is what the
// window shows differently once the widget's label is taken away.
inline std::string CaptionCut(const TControl& control) {
    Fl_Widget* widget = FltkWidget(control);
    if (!widget || !widget->window() || !widget->label()) return control.Name + ": not shown";
    const CaptionArea a = CaptionAreaOf(widget);
    const std::string label = widget->label();
    const std::string named = control.Name + " ('" + label + "')";
    if (a.w <= 2 || a.h <= 0) return named + ": hidden by the groups around it";
    Fl_Window* window = widget->window();
    const std::vector<std::uint32_t> shown = Grab(window, a.x, a.y, a.w, a.h);
    widget->copy_label("");
    window->redraw();
    const std::vector<std::uint32_t> bare = Grab(window, a.x, a.y, a.w, a.h);
    widget->copy_label(label.c_str());
    window->redraw();
    Fl::flush();
    int right = -1, bottom = -1;
    for (size_t i = 0; i < shown.size() && i < bare.size(); ++i)
        if (shown[i] != bare[i])
            right = std::max(right, int(i % size_t(a.w))), bottom = int(i / size_t(a.w));
    if (right < 0) return named + ": no ink";
    if (right >= a.w - 1)
        return named + ": ink in the last column, at x " + std::to_string(a.x + right);
    if (bottom >= a.h - 1)
        return named + ": ink in the last row, at y " + std::to_string(a.y + bottom);
    return "";
}

// The controls under parent (itself excluded) whose captions its window draws, but those in a
// fixed-pitch face, which stand in columns and are cut on purpose.
inline std::vector<const TControl*> CaptionedControls(const TControl& parent) {
    std::vector<const TControl*> found;
    for (const TControl* c : parent.Controls()) {
        Fl_Widget* w = FltkWidget(*c);
        const bool tab = w && dynamic_cast<Fl_Tabs*>(w->parent());
        if (w && w->visible_r() && !tab && !c->Caption.empty() &&
            (w->labelfont() < FL_COURIER || w->labelfont() > FL_COURIER_BOLD_ITALIC))
            found.push_back(c);
        for (const TControl* child : CaptionedControls(*c))
            found.push_back(child);
    }
    return found;
}

}  // namespace desktop
