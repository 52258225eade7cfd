// Casts from a block object to one of its other interfaces, remembered per dynamic type so that walks up the tree do
// not pay a full run-time cast at every step.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"

namespace Pxd_ns {

// The same answer as dynamic_cast<To*>(From), remembered per thread and kind of object.
template <class To>
To* CachedCast(Bo_ns::IBlockObject* From) {
    return Bo_ns::MemoCast<To>(From);
}

} // namespace Pxd_ns
