// The About window's picture (res/about.jpg), built into the program.
#pragma once

#include <cstddef>

const unsigned char* AboutPictureData();
size_t AboutPictureSize();
