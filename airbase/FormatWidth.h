// Right-aligned number texts for log tables (shared by both programs).
#pragma once

#include <string>

// The value right-aligned in width characters (a negative width aligns left); a wider
// value comes out whole. Results are cut after 19 characters.
std::string FormatIntWidth(int value, int width);
// The value in fixed-point notation with the user's decimal separator, aligned and cut
// like FormatIntWidth. Note the argument order: width and decimals come first.
std::string FormatFloatWidth(int width, int decimals, double value);
