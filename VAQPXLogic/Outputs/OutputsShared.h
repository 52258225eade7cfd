// What the output-function controllers share: the renumbering of a vector after an element was added to it.
#pragma once

#include "VAQData/Core/BlockContainerIntf.h"

namespace Pxd_ns {

// Numbers the vector's elements from 0 in list order. The framework gives an element added to a vector numbered from
// 0 the number of the one before it; the lists of output functions and of their conditions need every number once
// (a condition numbered 0 is the default one).
inline void GiveLastItsOwnID(Bo_ns::IBOBaseVector* Vector) {
    if (Vector != nullptr && Vector->Size() > 0)
        Vector->RecalcIDs(0);
}

} // namespace Pxd_ns
