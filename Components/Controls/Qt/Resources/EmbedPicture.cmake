# Writes the bytes of the splash picture INPUT into the C++ source OUTPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// The splash screen's picture, generated from ${INPUT}.\n"
     "#include <cstddef>\n#include <cstdint>\n"
     "namespace Vaqdialogs_ns {\n"
     "extern const uint8_t SplashScreenPicture[];\nextern const size_t SplashScreenPictureSize;\n"
     "const uint8_t SplashScreenPicture[] = {${bytes}};\n"
     "const size_t SplashScreenPictureSize = ${size};\n"
     "} // namespace Vaqdialogs_ns\n")
