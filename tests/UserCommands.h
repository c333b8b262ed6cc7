// Commands a user gives a shown form's controls with the server's own pointer and keyboard,
// and what a test expects of those given while a run awaits 7-Zip.
#pragma once

#include <gtest/gtest.h>

#include <FL/Fl_Menu_Bar.H>

#include <functional>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "FltkBackend.h"
#include "ServerInput.h"

namespace desktop {

using GiveInput = std::function<void(ServerInput&)>;

// A click of button at spot of window.
inline GiveInput ClickAt(unsigned long window, Spot at, unsigned button = 1) {
    return [=](ServerInput& input) { input.Click(window, at.x, at.y, button); };
}

// A click of button at the middle of control's widget in form's window.
inline GiveInput ClickOn(const TForm& form, const TControl& control, unsigned button = 1) {
    return ClickAt(FltkWindowId(form), MiddleOf(FltkWidget(control)), button);
}

// A press of the left button at spot of window that another client sends alone: its release
// never comes.
inline GiveInput PressSentTo(unsigned long window, Spot at) {
    return [=](ServerInput& input) { input.SendPress(window, at.x, at.y); };
}

// The keys, pressed with the pointer over control's widget in form's window.
inline GiveInput KeysOn(const TForm& form, const TControl& control, std::vector<KeySym> keys) {
    const unsigned long window = FltkWindowId(form);
    const Spot at = MiddleOf(FltkWidget(control));
    return [=](ServerInput& input) { input.Keys(window, at.x, at.y, keys); };
}

// The menu bar of form's window; nullptr when it has none.
inline Fl_Menu_Bar* MenuBarOf(const TForm& form) {
    return static_cast<Fl_Menu_Bar*>(FindWidget(
        FltkWindow(form), [](Fl_Widget* w) { return dynamic_cast<Fl_Menu_Bar*>(w) != nullptr; }));
}

// Expects of the commands given while a run awaited 7-Zip that each brought the beeps it asks
// for while the run was under way, that none came after the run, and that the run ran once.
// Fatal where the commands could not be given: call under ASSERT_NO_FATAL_FAILURE.
inline void ExpectEachCommandsBeeps(const CommandsDuringRun& run,
                                    const std::vector<UserCommand>& commands) {
    ASSERT_TRUE(run.given) << "no XTest, or 7-Zip was not awaited";
    ASSERT_EQ(run.beepsInRun.size(), commands.size());
    int beeps = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(run.beepsInRun[i], commands[i].beeps) << commands[i].name;
        beeps += commands[i].beeps;
    }
    EXPECT_EQ(run.beeps, beeps);
    EXPECT_EQ(run.extractions, 1);
}

}  // namespace desktop
