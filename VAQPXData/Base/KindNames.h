// The names of audio signal kinds and of logic- and pot-provider kinds, as lists, trees, logs and exports show them.
#pragma once

#include <cstdint>

namespace Pxd_ns {

class ILogicProviderID;

// The short name of a signal kind; the empty text for every number without one.
const char16_t* GetSignalKindShortName(int32_t Kind) noexcept;
// The long and the short name of a logic-provider kind. For the level and correlation detectors
// (13, 11) a provider whose owner's "LRMode" is 1 gives the left or right side's name.
const char16_t* GetLogicProviderKindName(uint8_t Kind, ILogicProviderID* Provider);
const char16_t* GetLogicProviderKindShortName(uint8_t Kind, ILogicProviderID* Provider);
// The name of a pot-provider kind (0-25; rows 7 to 15 are empty); "(unknown)" for any other number.
const char16_t* GetPotKindName(int32_t Kind) noexcept;

} // namespace Pxd_ns
