// What a program's open windows cost while nothing in them changes, for the desktop tests that
// show them on the private server of DesktopSession.h: the requests the program sends the X
// server and the times its loop wakes.
#pragma once

#include <gtest/gtest.h>

#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#undef Screen

#include <chrono>
#include <functional>
#include <string>

#include "DesktopSession.h"
#include "FltkBackend.h"

namespace desktop {

struct IdleCost {
    unsigned long requests = 0;  // sent to the X server
    int wakeUps = 0;             // of the loop before the time was up
};

// Runs the program's loop for seconds and takes what it cost.
inline IdleCost WhileIdle(double seconds) {
    IdleCost cost;
    const unsigned long before = XNextRequest(fl_display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        // A millisecond over: FLTK rounds its wait to whole milliseconds.
        Fl::wait(std::chrono::duration<double>(end - now).count() + 0.001);
        if (std::chrono::steady_clock::now() < end) ++cost.wakeUps;
    }
    cost.requests = XNextRequest(fl_display) - before;
    return cost;
}

// The requests that bringing the windows up to date with their forms and drawing what that
// changed sends the server.
inline unsigned long RequestsOfASync() {
    const unsigned long before = XNextRequest(fl_display);
    SyncAllForms();
    Fl::flush();
    return XNextRequest(fl_display) - before;
}

// Once what brought the windows to their state has settled, they are up to date with their
// forms (a sync, as every click and key bring, sends nothing), and two seconds of the loop
// send the server nothing and never wake it.
inline void ExpectIdle(const std::string& what) {
    Pump();
    EXPECT_EQ(RequestsOfASync(), 0u) << what << ", brought up to date again";
    const IdleCost cost = WhileIdle(2);
    EXPECT_EQ(cost.requests, 0u) << what;
    EXPECT_EQ(cost.wakeUps, 0) << what;
}

// ExpectIdle while the modal window (a form or a box) that show opens is up, as soon as it is;
// close then closes it.
inline void ExpectIdleWhileUp(const std::string& what, const std::function<void()>& show,
                              const std::function<void(Fl_Window*)>& close) {
    OnNextDialog up([&](Fl_Window* window) {
        ExpectIdle(what);
        close(window);
    });
    show();
    EXPECT_TRUE(up.Seen()) << what << " did not show";
}

}  // namespace desktop
