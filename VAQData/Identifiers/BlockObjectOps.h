// TBlockObjectOps: the whole set of block-object operations, the stream half with the addressing by id path.
#pragma once

#include "VAQData/Filters/BlockStreamOps.h"

namespace Bo_ns {

class TBlockObjectOps final : public TBlockStreamOps {
public:
    bool FillPath(IBlockObject* Object, IUID* UID) override;
    bool GetPath(IBlockObject* Object, IUID* UID) override;
    IBlockObject* FindByPath(IBlockObject* Object, TUID* UID) override;
    IBlockObject* AddByPath(IBlockObject* Object, TUID* UID) override;
    IBlockObject* AddToVector(TBOBaseVector* Vector) override;
    IBlockObject* UpdateOrAddByPath(IBlockObject* Object, TUID* UID, Platform::TStream* Stream,
                                    TBlockFilterVersion* Version) override;
    IBlockObject* UpdateOrAddFromObject(IBlockObject* Object, IBlockObject* Source,
                                        TBlockFilterVersion* Version) override;
    bool DeleteByPath(IBlockObject* Object, TUID* UID) override;
    // Children with ID 0 may repeat; any other ID repeated among the children is reported.
    bool CheckChildIDs(TBlockObject* Object) override;
    // Asks the data-objects provider for the object at the path (see the source file).
    IBlockObject* LookUpByPath(IUID* UID) override;
};

// The data layer's one set of block-object operations (lives to the end of the process).
TBlockObjectOps& DataLayerBlockObjectOps() noexcept;

} // namespace Bo_ns
