// THWConfigControlActions: the configuration-control actions of a data set.
#pragma once

#include "HWDB/HWInfoObject.h"

namespace Hwinfo_ns {

// The class id of the elements (THWConfigControlAction).
inline constexpr TVAQClassID THWConfigControlActionClassID{0x65B2B560, 0xECE3, 0x4EC2, {0xB0, 0x4E, 0xFD, 0x48, 0xD6, 0xC0, 0x71, 0x70}};

// The container of the configuration-control actions of a data set, keyed by block id. Its elements are created by the class id above.
class THWConfigControlActions : public THWDBObjectVector {
public:
    THWConfigControlActions(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWConfigControlActionClassID, Parent, ID, Name, BlockFlags) {}
};

} // namespace Hwinfo_ns
