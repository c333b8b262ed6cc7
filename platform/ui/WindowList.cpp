/*
 * Routes the window-list calls through one process-wide set of hooks. Each call first checks its
 * hook, and a zero window or a missing hook means no window found, not minimised, nothing shown,
 * or no window brought forward.
 */
#include "WindowList.h"

WindowListHooks& WindowList() {
    static WindowListHooks hooks;
    return hooks;
}

HWND FindWindow(const std::string& title) {
    return WindowList().findWindow ? WindowList().findWindow(title) : 0;
}

bool IsIconic(HWND window) {
    return window && WindowList().isIconic && WindowList().isIconic(window);
}

void ShowWindow(HWND window, int command) {
    if (window && WindowList().showWindow) WindowList().showWindow(window, command);
}

bool SetForegroundWindow(HWND window) {
    return window && WindowList().setForegroundWindow && WindowList().setForegroundWindow(window);
}
