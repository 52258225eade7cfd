// TDisplay and TDisplayLine: a text display of a unit's panel and the lines it shows.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>

namespace Pxd_ns {

// {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}
inline constexpr Bo_ns::TVAQClassID ClassID_TDisplay{
    0x337EE1C0, 0x2E4D, 0x4063, {0xAB, 0xAF, 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4}};

class TDisplay : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDisplay";
    explicit TDisplay(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
};

} // namespace Pxd_ns
