// Log codes of the hardware database's messages (message generation, by level).
#pragma once

#include <cstdint>

namespace Hwinfo_ns {

inline constexpr uint32_t LogError = 0x2002;
inline constexpr uint32_t LogWarning = 0x2003;
inline constexpr uint32_t LogInfo = 0x2004;

} // namespace Hwinfo_ns
