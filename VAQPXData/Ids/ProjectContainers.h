// The containers of the project's id values: the id vectors of pot, audio and logic ids.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"

#include <cstdint>

// Each vector lists its elements into object lists as edit objects, never finds an element by id
// (GetByID answers null), and reads an element as its number. The id vectors make their elements
// with the vector as parent in the register they were given (audio and logic ids with an empty
// name).
namespace Bo_ns {

extern template class TBVBaseVector<Pxd_ns::TPotID>;
extern template class TBVIVector<Pxd_ns::TPotID>;
extern template class TBVBaseVector<Pxd_ns::TAudioID>;
extern template class TBVIVector<Pxd_ns::TAudioID>;
extern template class TBVBaseVector<Pxd_ns::TLogicID>;
extern template class TBVIVector<Pxd_ns::TLogicID>;

} // namespace Bo_ns
