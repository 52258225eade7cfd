// THWPartMode: one operating mode of a part, selecting the function blocks that are active in it.
#pragma once

#include "HWDB/HWInfoObject.h"

namespace Hwinfo_ns {

// Values, in stream order: "Name", "Description", "ActiveFctBlockBits" (default 1, block 0),
// "Condition" and "BitFilter" (default 0xFFFFFFFF).
class THWPartMode : public THWInfo {
public:
    static constexpr TVAQClassID ClassID{0xEC424E44, 0x1800, 0x4C54, {0x9D, 0x52, 0x56, 0xB9, 0xB9, 0x35, 0x2E, 0x03}};

    explicit THWPartMode(IBlockObject* Parent);

    // The "Name" text.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    uint32_t GetActiveFctBlockBits() { return GetPropValue<uint32_t>(u"ActiveFctBlockBits"); }
    uint32_t GetBitFilter() { return GetPropValue<uint32_t>(u"BitFilter"); }
};

} // namespace Hwinfo_ns
