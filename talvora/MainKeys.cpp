/*
 * Maps a letter key and its modifiers to a main-window command. Ctrl+Alt is tested first, so Shift
 * with it still gives the Ctrl+Alt command. Shift+Alt without Ctrl gives only T and V; every other
 * combination is None.
 */
#include "MainKeys.h"

MainKeyCommand MainKeyCommandFor(int key, bool shift, bool ctrl, bool alt) {
    using C = MainKeyCommand;
    if (ctrl && alt) {
        switch (key) {
            case 'A':
                return C::AboutMessage;
            case 'B':
                return C::ToggleAirbase;
            case 'C':
                return C::Clear;
            case 'D':
                return C::ShowDescr;
            case 'F':
                return C::ToggleShowAll;
            case 'I':
                return C::Instructions;
            case 'O':
                return C::Open;
            case 'R':
                return C::Repeat;
            case 'S':
                return C::Save;
            case 'V':
                return C::AboutWindow;
            case 'W':
                return C::WordWrap;
            case 'X':
                return C::ToggleReduceSpam;
            default:
                return C::None;
        }
    }
    // Reached only when not both Ctrl and Alt are held.
    if (shift && alt) {
        if (key == 'T') return C::ToggleTrace;
        if (key == 'V') return C::ToggleTrk;
    }
    return C::None;
}
