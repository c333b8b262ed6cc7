// Text in the order and the shapes it is drawn in, left to right.
#pragma once

#include <string>

// Whether the text holds a character that reading order or joining may move or change: a
// right-to-left letter or a direction mark.
bool NeedsVisualOrder(const std::u32string& logical);

// The characters as they stand on the screen from left to right. The line reads left to
// right, as the windows do; a right-to-left run in it stands in its reading order, with its
// brackets mirrored and its Arabic letters joined (in their presentation forms). A combining
// mark stays after its letter.
std::u32string VisualText(const std::u32string& logical);

// Whether the character is drawn over the letter before it instead of beside it.
bool IsCombiningMark(char32_t c);
