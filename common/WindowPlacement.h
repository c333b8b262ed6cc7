// A window's place and size in a section of the settings file (keys Top, Left, Height,
// Width). Quenwick uses it for its Instructions window (section INSTR) as Talvora does.
#pragma once

#include <functional>
#include <string>

#include "IniFiles.h"

struct WindowBounds {
    int top = 0, left = 0, height = 0, width = 0;
    bool operator==(const WindowBounds&) const = default;
};

// Each value that is absent or no integer keeps the current one.
WindowBounds ReadWindowBounds(const TIniFile& ini, const std::string& section,
                              WindowBounds current);
void WriteWindowBounds(TIniFile& ini, const std::string& section, const WindowBounds& bounds);

class TForm;
// The window's place and size as they stand, and a place and size given to it.
WindowBounds BoundsOf(const TForm& form);
void PlaceWindow(TForm& form, const WindowBounds& bounds);

// Runs the settings writes of a closing window. Settings that cannot be written (a full disk,
// a folder without write access) are shown in the error box and never keep the window open.
void WriteSettingsOnClose(const std::function<void()>& write);
