// The About window's picture (res/about.jpg, drawn by common/tools/make_about_picture.cpp
// with "quenwick"), built into the program.
#pragma once

#include <cstddef>

const unsigned char* NvgAboutJpegData();
size_t NvgAboutJpegSize();
