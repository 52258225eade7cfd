// The number ranges of the project's numbered global objects, the way such an object finds its global data node, and
// the report of a number read outside its range.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

class IGlobalData;
class IPXObject;

// Global logic n has the address base + n - 1 of the project's 200 logic addresses, global pot n
// the pot address base + n - 1 of its 20; global labels are the ids of "PX_GLABEL_ID".
inline constexpr uint32_t MaxGlobalLogicNumber = 200;
inline constexpr uint32_t MaxGlobalPotNumber = 20;
inline constexpr uint32_t MaxGlobalLabelNumber = 100;

constexpr bool IsGlobalNumber(uint32_t Number, uint32_t Max) noexcept {
    return Number >= 1 && Number <= Max;
}

// The global data node above the object, else its project's; null when there is none.
IGlobalData* FindGlobalData(Bo_ns::IBlockObject* Object);

// A warning in the log and in the project's result messages: the object's number lies outside
// 1 to Max, so its address is left unplaced.
void ReportGlobalNumberOutOfRange(IPXObject* Object, const char16_t* What, uint32_t Number, uint32_t Max);

} // namespace Pxd_ns
