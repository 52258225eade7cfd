// THWRelations: the key relations of a data set; each element is one relation table.
#pragma once

#include "HWDB/HWInfoObject.h"

namespace Hwinfo_ns {

// The class id of the elements (THWRelation).
inline constexpr TVAQClassID THWRelationClassID{0x8D41F31D, 0xE5FC, 0x4190, {0x96, 0x76, 0x12, 0xA6, 0xEB, 0x1B, 0x99, 0x14}};

// The container of the key relations of a data set; each element is one relation table, keyed by block id. Its elements are created by the class id above.
class THWRelations : public THWDBObjectVector {
public:
    THWRelations(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWRelationClassID, Parent, ID, Name, BlockFlags) {}

    // Appends the terms of the relation whose key has the hash to the list; answers their count.
    // The relation tables fill this in; until then there are no terms.
    virtual int32_t GetKeyTermsByHash(uint32_t Hash, TObjectsList* List) { return 0; }
};

} // namespace Hwinfo_ns
