// The property manager's controller: its context as its one, selected row; and the folder's controller kinds.
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

TEditControllerPropMan::TEditControllerPropMan(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBase(Container, Init) {}

void TEditControllerPropMan::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) {
    if (Parent)
        return;
    if (auto* object = dynamic_cast<Bo_ns::IVAQEditObject*>(GetContext()))
        List.push_back(Bo_ns::TListObject(object));
}

void TEditControllerPropMan::DoAfterContextChanged() {
    if (GetObjectCount() > 0)
        SetSelectionIndices({0}, {}, true);
}

} // namespace Pxd_ns
