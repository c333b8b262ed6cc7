/*
 * Moves a window's place and size between a settings section and the form. Reading starts from the
 * current bounds, so each absent key keeps its value, and a closing window's settings writes are
 * wrapped so that a failure is shown instead of thrown.
 */
#include "WindowPlacement.h"

#include <exception>

#include "Forms.h"

WindowBounds ReadWindowBounds(const TIniFile& ini, const std::string& section,
                              WindowBounds current) {
    current.top = ini.ReadInteger(section, "Top", current.top);
    current.left = ini.ReadInteger(section, "Left", current.left);
    current.height = ini.ReadInteger(section, "Height", current.height);
    current.width = ini.ReadInteger(section, "Width", current.width);
    return current;
}

void WriteWindowBounds(TIniFile& ini, const std::string& section, const WindowBounds& bounds) {
    ini.WriteInteger(section, "Top", bounds.top);
    ini.WriteInteger(section, "Left", bounds.left);
    ini.WriteInteger(section, "Height", bounds.height);
    ini.WriteInteger(section, "Width", bounds.width);
}

WindowBounds BoundsOf(const TForm& form) {
    return {form.Top(), form.Left(), form.Height(), form.Width()};
}

void PlaceWindow(TForm& form, const WindowBounds& bounds) {
    // SetBounds takes left before top and width before height, not the struct's top, left, height,
    // width order.
    form.SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

void WriteSettingsOnClose(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
}
