// RegisterBaseClasses: the creator rows of the project object, its vector, the redirector proxy, the data layer's
// item-id references and the XML class's object.
#include "VAQPXData/Base/BaseClasses.h"

#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Base/PXXMLObject.h"

namespace Pxd_ns {

namespace {

// A project object made by its class id reports that id, also when the broker handed it an empty
// class info; an ID text among the class info's parameters is still taken.
Bo_ns::IVAQClass* CreatePlainPXObject(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    Bo_ns::IVAQClass* Made = TPXObject::Create(Parent, ClassInfo);
    if (ClassInfo != nullptr && Bo_ns::IsSameClassID(*ClassInfo->GetClassID(), Bo_ns::EmptyClassID)) {
        Made->SetClassID(&ClassID_TPXObject);
        ClassInfo = Made->GetClassInfo();
    }
    return Made;
}

} // namespace

void RegisterBaseClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TPXObject", "Pxd_ns::TPXObject", A, "", &CreatePlainPXObject},
        {"TPXObjectVec", "Pxd_ns::TPXObjectVec", B, "", &TPXObjectVec::Create},
        {"TPXObjRedir", "Pxd_ns::TPXObjRedir", B, "", &TPXObjRedir::Create},
        {"TItemID", "Bo_ns::TItemID", B, "", &Bo_ns::TItemID::Create, &PrepareItemIDParams},
        {"TItemIDBits", "Bo_ns::TItemIDBits", B, "", &Bo_ns::TItemIDBits::Create, &PrepareItemIDParams},
        {"TPXXMLObject", "Pxd_ns::TPXXMLObject", B, "", &TPXXMLObject::Create, &PrepareValueIndexParams},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
