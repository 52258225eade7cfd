// The hardware part types that the unit code names by number.
#pragma once

#include <cstdint>

namespace Pxd_ns::IOPartType {

// The two fader modules whose encoders are rebuilt after loading data of 10.1.2.x.
inline constexpr uint32_t FaderModuleA = 783;
inline constexpr uint32_t FaderModuleB = 789;

} // namespace Pxd_ns::IOPartType
