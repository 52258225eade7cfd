# Writes the bytes of the file INPUT into the C++ source OUTPUT: the array NAME (uint8_t) and its size NAMESize in the
# namespace NAMESPACE; TITLE says in the source's first line whose bytes they are ("the splash picture").
# cmake -DINPUT=<file> -DOUTPUT=<source> -DNAMESPACE=<namespace> -DNAME=<name> -DTITLE=<text> -P EmbedBytes.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
if(size GREATER 0)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
else()
  set(bytes "0")
endif()
file(WRITE ${OUTPUT} "// The bytes of ${TITLE}, generated from ${INPUT}.\n"
     "#include <cstddef>\n#include <cstdint>\n"
     "namespace ${NAMESPACE} {\n"
     "extern const uint8_t ${NAME}[];\nextern const size_t ${NAME}Size;\n"
     "const uint8_t ${NAME}[] = {${bytes}};\n"
     "const size_t ${NAME}Size = ${size};\n"
     "} // namespace ${NAMESPACE}\n")
