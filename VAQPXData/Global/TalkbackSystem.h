// TTalkbackSystem: the project's talkback system in its least form, a child of the global data.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>

namespace Pxd_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TTalkbackSystem{
    0xE0AE1541, 0x31DD, 0x4932, {0x99, 0x94, 0x61, 0xA2, 0xBB, 0x4F, 0x1B, 0x82}};

// Holds nothing yet: it streams an empty "Values" block.
class TTalkbackSystem : public TPXObject, public ITalkbackSystem {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTalkbackSystem";
    explicit TTalkbackSystem(Bo_ns::IBlockObject* Parent, uint32_t ID = 3);
    // The class broker's form: block ID 3.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"TalkbackSystem"; }
};

} // namespace Pxd_ns
