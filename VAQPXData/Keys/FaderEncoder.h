// TFaderEncoder: a rotary encoder of a panel that works on a fader, in a unit's or a device's encoder list.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>

namespace Pxd_ns {

// {F8F7D26C-27CF-47FD-8CCC-58AE0F702DA4}
inline constexpr Bo_ns::TVAQClassID ClassID_TFaderEncoder{
    0xF8F7D26C, 0x27CF, 0x47FD, {0x8C, 0xCC, 0x58, 0xAE, 0x0F, 0x70, 0x2D, 0xA4}};

class TFaderEncoder : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFaderEncoder";
    explicit TFaderEncoder(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
};

} // namespace Pxd_ns
