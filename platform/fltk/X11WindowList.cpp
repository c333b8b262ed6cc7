/*
 * Installs X11 versions of the WindowList hooks. They all work on FLTK's display connection, which
 * Dpy opens on first use. findWindow compares window titles (_NET_WM_NAME as UTF-8, else WM_NAME)
 * with the window manager's _NET_CLIENT_LIST. Only when no manager publishes that list does it
 * walk the window tree below the root. isIconic reads WM_STATE, showWindow maps and raises, and
 * setForegroundWindow asks the manager to activate the window and then raises it directly.
 */
#include "X11WindowList.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "WindowList.h"

namespace {

// Each hook checks the result for null before using the display.
Display* Dpy() {
    if (!fl_display) fl_open_display();
    return fl_display;
}

// Prefers the UTF-8 _NET_WM_NAME, asking for up to 4096 32-bit units, and falls back to WM_NAME.
// An untitled window gives "", so it matches an empty title.
std::string WindowTitle(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 4096, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // The property is 8-bit text, so count is a byte length and no terminator is needed.
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return "";
}

// Searches the window tree (client windows may sit inside window-manager frames).
Window FindByTitle(Display* d, Window w, const std::string& title, int depth) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A failed query counts as not found (0).
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attrs;
        // Windows with override_redirect set are skipped together with their subtrees. A child
        // whose attributes cannot be read is still examined.
        if (XGetWindowAttributes(d, children[i], &attrs) && attrs.override_redirect) continue;
        // A child is compared before its descendants. depth counts the levels still allowed below:
        // starting with 3 at the root reaches four levels of descendants, and at 0 only the direct
        // children are compared.
        if (WindowTitle(d, children[i]) == title)
            found = children[i];
        else if (depth > 0)
            found = FindByTitle(d, children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

// The window manager's list of client windows; false when no manager keeps one.
bool ClientList(Display* d, std::vector<Window>& windows) {
    // With only_if_exists set, an atom nobody has interned yields None, and then no manager can
    // have set the list.
    Atom list = XInternAtom(d, "_NET_CLIENT_LIST", True);
    if (list == None) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 65536, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success ||
        !data)
        return false;
    // Format-32 items come back as C longs, the same width as Window, so the buffer reads directly
    // as window ids.
    auto* ids = reinterpret_cast<Window*>(data);
    windows.assign(ids, ids + count);
    XFree(data);
    return true;
}

bool Iconic(Display* d, Window w) {
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Only the first item, the state, is read. A window without WM_STATE counts as not iconic.
        if (count > 0 && format == 32) iconic = reinterpret_cast<long*>(data)[0] == IconicState;
        XFree(data);
    }
    return iconic;
}

}  // namespace

// The X11 window id is passed through as the HWND value in both directions.
void InstallX11WindowList() {
    WindowListHooks& hooks = WindowList();
    hooks.findWindow = [](const std::string& title) -> HWND {
        Display* d = Dpy();
        if (!d) return 0;
        std::vector<Window> clients;
        // When a client list exists, only its windows are compared, and a miss ends the search
        // without the tree walk.
        if (ClientList(d, clients)) {
            for (Window w : clients)
                if (WindowTitle(d, w) == title) return w;
            return 0;
        }
        return FindByTitle(d, DefaultRootWindow(d), title, 3);  // no window manager
    };
    hooks.isIconic = [](HWND w) { return Dpy() && Iconic(Dpy(), w); };
    hooks.showWindow = [](HWND w, int) {
        if (!Dpy()) return;
        XMapRaised(Dpy(), w);  // also brings a minimised window back
        XFlush(Dpy());
    };
    hooks.setForegroundWindow = [](HWND w) {
        Display* d = Dpy();
        if (!d) return false;
        // EWMH activation request: l[0] = 1 marks it as sent by an application and l[1] carries
        // the timestamp. It is sent to the root with the substructure masks so that the manager
        // receives it.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        // The direct raise also works without a manager. The hook returns true once the request is
        // sent, not once the window is active.
        XRaiseWindow(d, w);
        XFlush(d);
        return true;
    };
}

// A null window gives 0.
unsigned long X11WindowOf(Fl_Window* window) {
    return window ? fl_xid(window) : 0;
}
