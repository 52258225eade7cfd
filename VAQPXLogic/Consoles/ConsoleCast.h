// The casts and the constants the consoles controllers share.
#pragma once

#include <cstdint>

namespace Pxd_ns::consoles {

// The object as the other interface, or null (for null too).
template <class T, class S>
T* As(S* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

inline constexpr uint32_t DebugLog = 0x502;
inline constexpr uint32_t CtrlShortCut = 0x4000;
inline constexpr const char16_t* MountResource = u"RESOURCE.MOUNT";

} // namespace Pxd_ns::consoles
