// The About window's picture (res/about.jpg, made by tools/make_about_picture.cpp), built
// into the program.
#pragma once

#include <cstddef>

const unsigned char* NvgAboutJpegData();
size_t NvgAboutJpegSize();
