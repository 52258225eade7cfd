// THWMetafiles: the part pictures of a data set.
#pragma once

#include "HWDB/HWInfoObject.h"

namespace Hwinfo_ns {

// The class id of the elements (THWMetafile).
inline constexpr TVAQClassID THWMetafileClassID{0x357BA3DA, 0xD03B, 0x47E7, {0x9C, 0xF1, 0xB5, 0x02, 0xC7, 0x83, 0xC2, 0xA5}};

// The container of the part pictures of a data set, keyed by block id. Its elements are created by the class id above.
class THWMetafiles : public THWDBObjectVector {
public:
    THWMetafiles(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWMetafileClassID, Parent, ID, Name, BlockFlags) {}
};

} // namespace Hwinfo_ns
