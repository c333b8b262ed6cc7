// The desktop backend: FLTK draws the model's forms at their designed positions and sizes
// and feeds real clicks, keys, menus, file drops, the file and folder choosers and the
// message boxes into the model's handlers. No exception crosses an FLTK callback: it ends
// at the application's error box.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"

// Installs the backend into Application, Screen, the dialog hooks and the window list.
// Call once at program start, before the first form is shown.
void UseFltkBackend();

// Brings every shown window up to date with its form now.
void SyncAllForms();

// The X11 window of a shown form; 0 when it has none.
unsigned long FltkWindowId(const TForm& form);
// The FLTK window of a form (an Fl_Double_Window); nullptr before it is first shown.
class Fl_Double_Window* FltkWindow(const TForm& form);

// The widget that shows a control of a form that has been shown; nullptr when none.
class Fl_Widget* FltkWidget(const TControl& control);

// Files of a desktop drop: one per line, as plain paths or file: URIs of this machine
// (decoded); comment lines are skipped. A line that names no file the system can hold (not
// absolute, a NUL, a broken escape, a name or path over the system's limits, another
// machine's or another scheme's URI) yields "", so that the drop is refused as unusable.
std::vector<std::string> ParseDroppedFiles(const std::string& text);
