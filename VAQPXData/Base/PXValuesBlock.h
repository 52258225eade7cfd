// The "Values" sub-block (block ID 1) in which the project-wide objects stream their own values.
#pragma once

#include "VAQData/Core/BlockFilterIntf.h"

#include <cstdint>

namespace Pxd_ns {

// Opens the sub-block, hands its filter to the body and closes it again; the filter's result.
template <class F>
int16_t StreamValuesBlock(Bo_ns::TBlockFilter* Filter, F&& Body) {
    Bo_ns::TBlockFilter* Sub = nullptr;
    int32_t ID = 1;
    uint32_t Option = 0;
    Filter->BeginSubBlock(Sub, u"Values", &ID, &Option, Filter->GetState() == Bo_ns::bfsReading, -1, false);
    if (Sub != nullptr) {
        Body(Sub);
        Filter->EndSubBlock(Sub, Option);
    }
    return Filter->GetResult();
}

} // namespace Pxd_ns
