// TPXObjRedir and TRDConsoleNets: the class identities of the list redirectors, and the broker's form of the first.
#include "VAQPXData/Base/PXRedirector.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

TPXObjRedir::TPXObjRedir(IBlockObject* Parent, uint32_t ID, IBlockObject* Redirected)
    : TPXRedirector<IBOBaseVector>(Parent, ID, Redirected) {
    if (const TVAQClassID* Class = FindPXClassID("TPXObjRedir"))
        SetClassID(Class);
}

TPXObjRedir::TPXObjRedir(IBlockObject* Parent, uint32_t ID, TRedirectLookup Lookup)
    : TPXRedirector<IBOBaseVector>(Parent, ID, Lookup) {
    if (const TVAQClassID* Class = FindPXClassID("TPXObjRedir"))
        SetClassID(Class);
}

IVAQClass* TPXObjRedir::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXObjRedir(Parent, 0, static_cast<IBlockObject*>(nullptr));
    ClassInfo = Made->GetClassInfo();
    return static_cast<IVAQClass*>(Made);
}

TRDConsoleNets::TRDConsoleNets(IBlockObject* Parent, uint32_t ID, TRedirectLookup Lookup)
    : TPXRedirector<IConsoleNets>(Parent, ID, Lookup) {
    SetClassID(&ClassID);
}

} // namespace Pxd_ns
