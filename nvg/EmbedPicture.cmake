# Writes OUTPUT, a C++ source defining NvgAboutJpegData/NvgAboutJpegSize over INPUT's bytes.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\n#include \"NvgAboutJpeg.h\"\n"
  "namespace {\nconst unsigned char kData[] = {${bytes}};\n}\n"
  "const unsigned char* NvgAboutJpegData() { return kData; }\n"
  "size_t NvgAboutJpegSize() { return ${size}; }\n")
