// The controller kind of the keys controller, which the key editors look for among a controller's relatives.
#pragma once

#include <cstdint>

namespace Pxd_ns {

inline constexpr uint32_t KeysControllerKind = 0x0112006A;

} // namespace Pxd_ns
