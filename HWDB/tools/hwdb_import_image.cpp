// The build-time import tool has no compiled-in database image.
#include <cstddef>
#include <cstdint>

namespace Hwinfo_ns {
extern const uint8_t CompiledInHWImage[];
extern const size_t CompiledInHWImageSize;
const uint8_t CompiledInHWImage[] = {0};
const size_t CompiledInHWImageSize = 0;
} // namespace Hwinfo_ns
