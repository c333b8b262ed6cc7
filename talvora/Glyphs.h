// The pictures of the speed buttons, drawn here: two cells side by side, normal and
// disabled (the shape in one grey).
#pragma once

#include "Graphics.h"

enum class GlyphKind { Save, Clear, Open, Repeat, ShowDescr, WordWrap, SaveText };

TBitmap MakeGlyph(GlyphKind kind, int size);
