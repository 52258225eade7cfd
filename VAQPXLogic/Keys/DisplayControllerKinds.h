// The controller kinds of the display controller and the display-line controller.
#pragma once

#include <cstdint>

namespace Pxd_ns {

inline constexpr uint32_t DisplayControllerKind = 0x0112005D;
inline constexpr uint32_t DisplayLineControllerKind = 0x0112005E;

} // namespace Pxd_ns
