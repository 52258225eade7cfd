// The containers of the project's id values, compiled once here.
#include "VAQPXData/Ids/ProjectContainers.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Bo_ns {

template class TBVBaseVector<Vaqdspinfo_ns::TDSPPluginID>;
template class TBVVector<Vaqdspinfo_ns::TDSPPluginID>;
template class TBVBaseVector<Pxd_ns::TPotID>;
template class TBVIVector<Pxd_ns::TPotID>;
template class TBVBaseVector<Pxd_ns::TAudioID>;
template class TBVIVector<Pxd_ns::TAudioID>;
template class TBVBaseVector<Pxd_ns::TLogicID>;
template class TBVIVector<Pxd_ns::TLogicID>;

} // namespace Bo_ns

namespace Vaqdspinfo_ns {

TDSPPluginIDs::~TDSPPluginIDs() = default;

Bo_ns::IVAQClass* TDSPPluginIDs::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Vector = new TDSPPluginIDs(Parent, ClassInfo);
    // Made without a class info, the vector still reports its own class.
    if (Bo_ns::IsSameClassID(*Vector->GetClassInfo()->GetClassID(), Bo_ns::EmptyClassID) ||
        Bo_ns::IsSameClassID(*Vector->GetClassInfo()->GetClassID(), Bo_ns::TBBaseContainer::ClassID))
        if (const Bo_ns::TVAQClassID* ID = Pxd_ns::FindPXClassID("TDSPPluginIDs"))
            Vector->SetClassID(ID);
    ClassInfo = Vector->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Vector);
}

} // namespace Vaqdspinfo_ns
