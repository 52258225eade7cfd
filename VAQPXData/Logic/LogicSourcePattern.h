// TLogicSourcePattern and TLogicAcceptSpec: the plain records by which the logic-source pickers offer a place that is
// to hold a logic id only the logic sources it may take, and their match.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class ILogicID;
class TLogicID;

// What one logic source is, as a readable code and as bits.
struct TLogicSourcePattern {
    // Pattern bits.
    static constexpr uint32_t NotOffered = 0x01;     // "!"
    static constexpr uint32_t GenericSystem = 0x02;  // generic system logic
    static constexpr uint32_t GlobalLogic = 0x04;    // a project-wide logic
    static constexpr uint32_t MixerFunction = 0x08;  // a function of a virtual mixer
    static constexpr uint32_t SnapshotUsable = 0x20; // "SL"
    static constexpr uint32_t Pulse = 0x40;          // a pulse
    static constexpr uint32_t LogicExchange = 0x80;  // "X": the device sends logic control
    static constexpr uint32_t ChannelOff = 0x100;    // the channel-off source

    TLogicSourcePattern() = default;
    // The pattern of the logic source the id names (kind 0 for an id that names none).
    explicit TLogicSourcePattern(ILogicID* Source);

    uint32_t Flags = 0;
    UnicodeString Pattern;
    uint8_t Kind = 0;
    // The function number (kinds 9 and 10), the address of a global logic (kind 24), else 0.
    uint32_t Number = 0;
    // The block id of the source's device, 0 without one, and that device's limit of global logics
    // it may send.
    uint16_t Device = 0;
    int16_t SendLimit = 0;
};

// What a place that is to hold a logic id accepts.
struct TLogicAcceptSpec {
    // Capability bits.
    static constexpr uint32_t GenericAccept = 0x01;
    static constexpr uint32_t GlobalLogicPlace = 0x02;
    static constexpr uint32_t SnapshotLogicCapable = 0x04;
    static constexpr uint32_t LogicExchangeCapable = 0x40;
    static constexpr uint32_t GenericLogicCapable = 0x80;
    static constexpr uint32_t FaderChOffCapable = 0x100;
    // Option bit: mixer functions 12 and 13 are not offered.
    static constexpr uint32_t NoMixerFunctions12And13 = 0x01;

    uint32_t Capabilities = 0;
    // The block id of the owner device (0 when asked for none).
    uint16_t Device = 0;
    // The block id of the global logic that owns the id.
    uint16_t GlobalLogicOwner = 0;
    // The owner device's limit of global logics.
    uint16_t GlobalLogicLimit = 0;
    uint32_t Options = 0;

    // "Dev(%02x)_MaxGL(%u)_Flags(%u)_DOID(%08x)" and the names of the capability bits in bit order.
    UnicodeString GetDebugText() const;
};

// The accept record of the place that holds the id; WithoutDevice leaves the device and its limit 0.
TLogicAcceptSpec BuildAcceptSpec(TLogicID* Place, bool WithoutDevice);
// Whether the place of the accept record may take the source of the pattern.
bool MatchPattern(const TLogicSourcePattern& Pattern, const TLogicAcceptSpec& Spec) noexcept;

} // namespace Pxd_ns
