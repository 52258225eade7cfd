# Writes the bytes of INPUT as the compiled-in database image into the C++ source OUTPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
if(size GREATER 0)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
else()
  set(bytes "0")
endif()
file(WRITE ${OUTPUT} "// The compiled-in hardware database image, generated from ${INPUT}.\n"
     "#include <cstddef>\n#include <cstdint>\n"
     "namespace Hwinfo_ns {\n"
     "extern const uint8_t CompiledInHWImage[];\nextern const size_t CompiledInHWImageSize;\n"
     "const uint8_t CompiledInHWImage[] = {${bytes}};\n"
     "const size_t CompiledInHWImageSize = ${size};\n"
     "} // namespace Hwinfo_ns\n")
