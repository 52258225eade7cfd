// Channels and encoders of hardware parts (THWChannel, THWEncoder) and the sets of channel I/O types.
#pragma once

#include "HWDB/Core/HWInfoObject.h"

#include <bitset>
#include <cstdint>

namespace Hwinfo_ns {

class IHWChannel {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWChannel() = default;
};

class IHWEncoder {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWEncoder() = default;
};

// One audio channel of a signal. Its seventeen properties live in four 32-bit words as bit
// fields (the label in its property); the words go to the stream whole.
class THWChannel : public THWInfo, public IHWChannel {
public:
    static constexpr TVAQClassID ClassID{0x58E46625, 0x3A5E, 0x4AC1, {0x8E, 0x37, 0x9B, 0x01, 0x77, 0xA0, 0x1B, 0x35}};

    explicit THWChannel(IBlockObject* Parent);

    // The text of "Label".
    UnicodeString GetDisplayName() override;
    // The block "Values" with every fixed property in the manager's I/O order.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }

    // The storage words (1 to 4).
    uint32_t GetWord(int Index) const noexcept { return FWords[Index - 1]; }

private:
    uint32_t FWords[4] = {0, 0, 0x000012F7u, 0}; // Headroom -9, MaxLevel 18
};

// One encoder of a part: eight properties held by the properties themselves.
class THWEncoder : public THWInfo, public IHWEncoder {
public:
    static constexpr TVAQClassID ClassID{0x4D5BE901, 0x38F3, 0x4B59, {0xB5, 0x43, 0xDC, 0xB6, 0xF7, 0x13, 0x87, 0xCA}};

    explicit THWEncoder(IBlockObject* Parent);

    // "Encoder %d (Type=%d)" with the block id and "Type".
    UnicodeString GetDisplayName() override;
    // The block "Values" with "Type", "Style", "X", "Y", "IDOfType", "Label", "FixLabel", "Assoc".
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
};

// A set of channel I/O types (0 to 255).
using THWIOTypeSet = std::bitset<256>;

// Channels whose level follows the device's digital level.
extern const THWIOTypeSet HWIOTypesDigital;
// Channels whose level follows the device's analog level, with headroom.
extern const THWIOTypeSet HWIOTypesAnalog;
// Channels that take the analog level limited by the input maximum level.
extern const THWIOTypeSet HWIOTypesMaxLevelIn;

inline bool HWIOTypeIn(const THWIOTypeSet& Set, uint32_t IOType) noexcept {
    return IOType < 256 && Set.test(IOType);
}

// The namespace of the resource defines.
inline constexpr char16_t HWResourceNamespace[] = u"RESOURCE";

} // namespace Hwinfo_ns
