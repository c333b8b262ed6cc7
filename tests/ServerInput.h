// Clicks and keys as a user gives them, for tests on a private X server: the server's own
// pointer and keyboard (XTest), on a connection of their own, so that they may come from
// another thread while the program's thread is held, or from within a run that handles no
// input. Each call returns once the server has handed the events on.
#pragma once

#define Screen X11Screen
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Screen

#include <vector>

namespace desktop {

class ServerInput {
  public:
    ServerInput() : d_(XOpenDisplay(nullptr)) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (d_ && !XTestQueryExtension(d_, &eventBase, &errorBase, &major, &minor)) {
            XCloseDisplay(d_);
            d_ = nullptr;
        }
    }
    ~ServerInput() {
        if (d_) XCloseDisplay(d_);
    }
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    // The server has XTest and this connection.
    bool Works() const { return d_ != nullptr; }

    // A press and release of button (1 the left one, 4 to 7 the wheel, 8 and 9 a mouse's side
    // buttons) at x, y of window.
    void Click(unsigned long window, int x, int y, unsigned button = 1) {
        if (!d_) return;
        MoveTo(window, x, y);
        XTestFakeButtonEvent(d_, button, True, CurrentTime);
        XTestFakeButtonEvent(d_, button, False, CurrentTime);
        XSync(d_, False);
    }

    // A press of button at x, y of window that this connection sends the window as another
    // client may: no button is held, and no release follows.
    void SendPress(unsigned long window, int x, int y, unsigned button = 1) {
        if (!d_) return;
        XEvent e{};
        e.xbutton.type = ButtonPress;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(d_);
        e.xbutton.time = CurrentTime;
        e.xbutton.x = x;
        e.xbutton.y = y;
        ::Window child = 0;
        XTranslateCoordinates(d_, window, e.xbutton.root, x, y, &e.xbutton.x_root,
                              &e.xbutton.y_root, &child);
        e.xbutton.button = button;
        e.xbutton.same_screen = True;
        XSendEvent(d_, window, False, ButtonPressMask, &e);
        XSync(d_, False);
    }

    // keys pressed one after the other (the modifiers first) and let go in reverse, with the
    // pointer at x, y of window and the keyboard's focus on it.
    void Keys(unsigned long window, int x, int y, const std::vector<KeySym>& keys) {
        if (!d_) return;
        MoveTo(window, x, y);
        XSetInputFocus(d_, window, RevertToParent, CurrentTime);
        for (KeySym key : keys)
            XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, *key), False, CurrentTime);
        XSync(d_, False);
    }

  private:
    void MoveTo(unsigned long window, int x, int y) {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates(d_, window, DefaultRootWindow(d_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(d_, -1, rootX, rootY, CurrentTime);
    }

    Display* d_;
};

}  // namespace desktop
