// Clicks and keys given to the program's windows while a run of one of them is under way. A
// run handles no input on its way, or only now and then, so they would wait in the queue and
// reach the controls once the run has given them back: a Repeat would run again, an Open open
// its box. They are taken out of the queue instead, each with its release, and answered with a
// beep: as they come while the run lets events through (its boxes included), at FenceRunInput
// while it lets none through, and at the latest when the run ends. The run's boxes are no
// form's windows: they take their clicks and keys as ever.
#include <cstdint>
#include <map>

#include "Dialogs.h"
#include "FltkInternal.h"

#define Screen X11Screen
#include <FL/x.H>
#include <X11/Xutil.h>
#undef Screen

namespace {

// The presses taken out, by button and by key code, with the server's time of each: their
// releases go the same way.
struct TakenPresses {
    std::map<unsigned, Time> buttons, keys;
};
TakenPresses& Taken() {
    static TakenPresses taken;
    return taken;
}

bool draining = false;  // a run has just ended; what came meanwhile is taken

// Whether xid is a form's window while a run is under way: the busy cursor shows on them all.
// A modal form the run shows is one of its boxes.
bool Fenced(::Window xid) {
    const TForm* form = FltkFormOf(xid);
    if (!form || form->Modal()) return false;
    if (draining) return true;
    for (const auto& form : Application->Forms())
        if (form->RunUnderWay()) return true;
    return false;
}

// The wheel (buttons 4 to 7) only scrolls: it is no command. FLTK takes every other button as
// a click, a mouse's side buttons (8, 9, ...) too.
bool CommandButton(unsigned button) {
    return button < 4 || button > 7;
}

// Whether an event of a button or key at time comes no earlier than a press of it taken out:
// a release that does is that press's.
bool AfterTaken(const std::map<unsigned, Time>& taken, unsigned which, Time time) {
    auto it = taken.find(which);
    return it != taken.end() && static_cast<std::int32_t>(time - it->second) >= 0;
}

// Whether a press of a button or key is to be taken out: command says it is one given to a
// fenced window. One that goes on to the windows after a press of the same button or key taken
// out is the one its next release belongs to: the press taken out had no release (another
// client sent it alone), and is forgotten.
bool PressToTake(std::map<unsigned, Time>& taken, unsigned which, Time time, bool command) {
    if (command) return true;
    if (AfterTaken(taken, which, time)) taken.erase(which);
    return false;
}

// Whether the event is to be taken out. Calls no Xlib function: it also searches the queue,
// where a press left in it goes on to the windows all the same.
bool ToTake(const XEvent& e) {
    switch (e.type) {
        case ButtonPress:
            return PressToTake(Taken().buttons, e.xbutton.button, e.xbutton.time,
                               CommandButton(e.xbutton.button) && Fenced(e.xbutton.window));
        case KeyPress:
            return PressToTake(Taken().keys, e.xkey.keycode, e.xkey.time, Fenced(e.xkey.window));
        case ButtonRelease:
            return AfterTaken(Taken().buttons, e.xbutton.button, e.xbutton.time);
        case KeyRelease:
            return AfterTaken(Taken().keys, e.xkey.keycode, e.xkey.time);
        default:
            return false;
    }
}

// Notes an event taken out; whether it asks for a beep: a press, but not of a modifier key
// alone, which only starts a command key.
bool Take(XEvent& e) {
    switch (e.type) {
        case ButtonPress:
            Taken().buttons[e.xbutton.button] = e.xbutton.time;
            return true;
        case KeyPress:
            Taken().keys[e.xkey.keycode] = e.xkey.time;
            return !IsModifierKey(XLookupKeysym(&e.xkey, 0));
        case ButtonRelease:
            Taken().buttons.erase(e.xbutton.button);
            return false;
        case KeyRelease:
            Taken().keys.erase(e.xkey.keycode);
            return false;
        default:
            return false;
    }
}

Bool TakeWaiting(Display*, XEvent* e, XPointer) {
    return ToTake(*e);
}

// Takes out what waits in the queue; one beep for all of it.
void TakeFromQueue() {
    bool beep = false;
    XEvent e;
    while (XCheckIfEvent(fl_display, &e, TakeWaiting, nullptr))
        beep = Take(e) || beep;
    if (beep) MessageBeep();
}

// Every event FLTK reads passes here first: in the loops of the run's boxes and while the run
// lets events through.
int InputHandler(void* event, void*) {
    XEvent& e = *static_cast<XEvent*>(event);
    if (!ToTake(e)) return 0;
    if (Take(e)) MessageBeep();
    return 1;
}

}  // namespace

void InstallInputFence() {
    Fl::remove_system_handler(InputHandler);  // once, however often the backend is set up
    Fl::add_system_handler(InputHandler, nullptr);
}

void FenceRunInput() {
    if (fl_display) TakeFromQueue();
}

void FenceInputAfterRun() {
    if (!fl_display) return;
    // Once the server has answered, whatever the user gave before is in the queue.
    XSync(fl_display, False);
    draining = true;
    TakeFromQueue();
    draining = false;
}
