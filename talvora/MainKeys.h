// The keyboard commands of the main window: Ctrl+Alt+letter and the hidden Shift+Alt
// switches.
#pragma once

enum class MainKeyCommand {
    None,
    AboutMessage,      // A
    ToggleAirbase,     // B
    Clear,             // C
    ShowDescr,         // D
    ToggleShowAll,     // F
    Instructions,      // I
    Open,              // O
    Repeat,            // R
    Save,              // S
    AboutWindow,       // V
    WordWrap,          // W
    ToggleReduceSpam,  // X
    ToggleTrace,       // Shift+Alt+T
    ToggleTrk,         // Shift+Alt+V
};

// key is the virtual-key code of a letter key ('A' to 'Z'); anything else is no command.
MainKeyCommand MainKeyCommandFor(int key, bool shift, bool ctrl, bool alt);
