// Text in every script the machine has a font for: FLTK's Xft drawing uses one font per face
// and draws a box for each character that font lacks. Once installed, every text FLTK draws
// or measures on the display takes such characters from the font fontconfig names for them,
// and its widths follow the glyphs drawn.
#pragma once

#include <cstdint>

void UseFontFallback();

// Whether the face and size FLTK draws with now (fl_font) has a glyph for the code point
// itself, and whether any font on the machine has one.
bool FirstChoiceHas(std::uint32_t codePoint);
bool SomeFontHas(std::uint32_t codePoint);

// How many texts and characters FLTK has measured on the display so far, their widths and
// their ink alike: what an open window costs to lay out.
unsigned long TextsMeasured();
