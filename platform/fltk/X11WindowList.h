// The desktop's window list over X11 window-manager hints (_NET_CLIENT_LIST, WM_STATE,
// _NET_ACTIVE_WINDOW), for the single-instance guard.
#pragma once

// Installs the X11 window list into WindowList(); uses FLTK's display connection.
void InstallX11WindowList();

class Fl_Window;
// The X11 window id of a shown FLTK window.
unsigned long X11WindowOf(Fl_Window* window);
