// Quenwick's own pictures, drawn in code: the day and night pictures of the ops-mode button
// (bitmap resources "1000" and "1001"), the tool-button glyphs and the About picture. Each
// glyph is 32 x 16: the normal cell, then a grey cell for the disabled state, on a
// background colour that the buttons show as transparent.
#pragma once

#include "Graphics.h"

// Registers resources 1000 (day: a yellow sun) and 1001 (night: a yellow crescent moon).
void RegisterOpsModePictures();
TBitmap DayGlyph();
TBitmap NightGlyph();
TBitmap OpenGlyph();
TBitmap SaveGlyph();
TBitmap ClearGlyph();
TBitmap RepeatGlyph();
TBitmap CheckGlyph(bool checked);
// The About window's picture (JPEG).
TPicture AboutPicture();
