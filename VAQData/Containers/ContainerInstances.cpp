// The container instances of the data layer that are compiled once here.
#include "VAQData/Containers/ContainerInstances.h"

namespace Bo_ns {

template class TBVBaseVector<THexNum<unsigned short>>;
template class TBVVector<THexNum<unsigned short>>;

template class TBOVector<IBlockObject, 0, 0>;
template class TBaseObjectVector<IBlockObject>;

template class TBOVector<TBVVector<unsigned char>, 0, 0>;

} // namespace Bo_ns
