// Log codes and the level check shared by the item register and its reference cache.
#pragma once

#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdint>

namespace Bo_ns::ItemRegisterLog {

inline constexpr uint32_t kLogDebugHeavy = 0x2006;
inline constexpr uint32_t kLogDebug = 0x2005;
inline constexpr uint32_t kLogItemIDError = 0x20000002;

inline bool LogLevelAtLeast(uint32_t Level) {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Level;
}

} // namespace Bo_ns::ItemRegisterLog
