// The package's own pictures, drawn here: the LED strip "LED_PICS" and the 24 x 24 palette
// pictures "TLED", "TLEDLABEL", "TSINGLETON", "TBROWSEBINDER", "TDRAWER", "TLEDBUTTON" and
// "TRECORDING", registered as bitmap resources of the executable.
#pragma once

// Safe to call more than once.
void RegisterPaletteImages();
