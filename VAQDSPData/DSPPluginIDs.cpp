// TDSPPluginIDs: the vector instances of plug-in ids and the class broker's form of the list.
#include "VAQDSPData/DSPPluginIDs.h"

namespace Bo_ns {

template class TBVBaseVector<Vaqdspinfo_ns::TDSPPluginID>;
template class TBVVector<Vaqdspinfo_ns::TDSPPluginID>;

} // namespace Bo_ns

namespace Vaqdspinfo_ns {

TDSPPluginIDs::~TDSPPluginIDs() = default;

Bo_ns::IVAQClass* TDSPPluginIDs::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Vector = new TDSPPluginIDs(Parent, ClassInfo);
    // Made without a class info, the vector still reports its own class.
    if (Bo_ns::IsSameClassID(*Vector->GetClassInfo()->GetClassID(), Bo_ns::EmptyClassID) ||
        Bo_ns::IsSameClassID(*Vector->GetClassInfo()->GetClassID(), Bo_ns::TBBaseContainer::ClassID))
        Vector->SetClassID(&ClassID_TDSPPluginIDs);
    ClassInfo = Vector->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Vector);
}

} // namespace Vaqdspinfo_ns
