/*
 * In the FLTK build, installing the desktop means installing the FLTK backend.
 */
#include "Desktop.h"
#include "FltkBackend.h"

void UseDesktop() {
    UseFltkBackend();
}
