// Right-aligned number texts for log tables (shared by both programs).
#pragma once

#include <string>

std::string FormatIntWidth(int value, int width);
std::string FormatFloatWidth(int width, int decimals, double value);
