// The desktop's list of top-level windows, as the single-instance guard needs it: find a
// window by its exact title, tell whether it is minimised, show it and bring it to the
// front. The desktop backend installs the X11 window list; tests install a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using HWND = std::uintptr_t;  // 0: no window
constexpr int SW_SHOW = 5;

struct WindowListHooks {
    std::function<HWND(const std::string& title)> findWindow;
    std::function<bool(HWND)> isIconic;
    std::function<void(HWND, int command)> showWindow;
    std::function<bool(HWND)> setForegroundWindow;
};

// The active hooks; without a desktop no window is ever found.
WindowListHooks& WindowList();

HWND FindWindow(const std::string& title);
bool IsIconic(HWND window);
void ShowWindow(HWND window, int command);
bool SetForegroundWindow(HWND window);
