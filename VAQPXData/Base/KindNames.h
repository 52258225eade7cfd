// The names of audio signal kinds and of logic- and pot-provider kinds, as lists, trees, logs and exports show them.
#pragma once

#include <cstdint>

namespace Pxd_ns {

class ILogicProviderID;

// The short name of a signal kind; the empty text for every number without one.
const char16_t* GetSignalKindShortName(int32_t Kind) noexcept;
// The long name of a signal kind: rows 0-20, "Unit I/O" for 63 and "(unknown)" for every other number.
const char16_t* GetSignalKindLongName(int32_t Kind) noexcept;
// The fixed base address of the kinds that always start at one (MIDI 0x7F00, Master Pgm 0x7E00,
// Master Aux 0x7D00, VCA 0x7C00); 0 for all others.
uint32_t GetSignalKindFixedBase(int32_t Kind) noexcept;
// Whether ranges of the kind start at a fixed base address.
inline bool HasSignalKindFixedBase(int32_t Kind) noexcept {
    return Kind == 10 || Kind == 11 || Kind == 12 || Kind == 19;
}
// The name of an audio range format (0 "Mono", 1 "Stereo", 2 "Surround 5.1", 3 "BaseAddrRange");
// "" for any other code.
const char16_t* GetAudioFormatName(uint32_t Format) noexcept;
// The channel count of a format: 1, 2, 6, and for a base-address range its size; 0 for other codes.
uint32_t GetAudioFormatChannels(uint32_t Format, uint32_t Size) noexcept;
// The short ("L", "R", ...) or long ("Left", "Right", ...) name of a channel of a multichannel
// range by its position (0-7); "" beyond.
const char16_t* GetAudioChannelName(uint32_t Position, bool Long) noexcept;
// The long and the short name of a logic-provider kind. For the level and correlation detectors
// (13, 11) a provider whose owner's "LRMode" is 1 gives the left or right side's name.
const char16_t* GetLogicProviderKindName(uint8_t Kind, ILogicProviderID* Provider);
const char16_t* GetLogicProviderKindShortName(uint8_t Kind, ILogicProviderID* Provider);
// The name of a pot-provider kind (0-25; rows 7 to 15 are empty); "(unknown)" for any other number.
const char16_t* GetPotKindName(int32_t Kind) noexcept;
// The place of a pot-provider kind in listings grouped by kind (lower first): 0 for kinds 0 and 7-15,
// 1-4 for the balance kinds 16-19, 10-14 for kinds 1-5, 16-21 for kinds 20-25, 45 for soft pots (6);
// 0 outside 0-25.
int32_t GetKindRank(int32_t Kind) noexcept;

} // namespace Pxd_ns
