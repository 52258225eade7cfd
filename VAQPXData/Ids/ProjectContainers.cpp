// The containers of the project's id values, compiled once here.
#include "VAQPXData/Ids/ProjectContainers.h"

namespace Bo_ns {

template class TBVBaseVector<Pxd_ns::TPotID>;
template class TBVIVector<Pxd_ns::TPotID>;
template class TBVBaseVector<Pxd_ns::TAudioID>;
template class TBVIVector<Pxd_ns::TAudioID>;
template class TBVBaseVector<Pxd_ns::TLogicID>;
template class TBVIVector<Pxd_ns::TLogicID>;

} // namespace Bo_ns
