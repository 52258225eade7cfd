// The controller kinds of the keys controller, the encoder function-set controller and the virtual key controller,
// which the key editors look for among a controller's relatives or ask the factory for.
#pragma once

#include <cstdint>

namespace Pxd_ns {

inline constexpr uint32_t KeysControllerKind = 0x0112006A;
inline constexpr uint32_t FunctionSetControllerKind = 0x0112006D;
inline constexpr uint32_t VirtualKeyControllerKind = 0x01120048;

} // namespace Pxd_ns
