// The authorisation group controller.
#include "VAQPXLogic/Global/CtrlAuthGroup.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& AuthGroupActions() {
    static const TECActionSet Set = MakeActionSet({ecaMultiSelect});
    return Set;
}

// The administration of the project that holds the object.
IAdministration* AdministrationOf(Bo_ns::IBlockObject* Object) {
    auto* Owner = dynamic_cast<IPXObject*>(Object);
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    IPXObject* GlobalObject = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Global = GlobalObject != nullptr ? dynamic_cast<IGlobalData*>(GlobalObject) : nullptr;
    return Global != nullptr ? Global->GetAdministration() : nullptr;
}

// The group list the object stands for, or null.
Bo_ns::IBlockObject* GroupListOf(Bo_ns::IBlockObject* Object) {
    if (Object == nullptr)
        return nullptr;
    if (dynamic_cast<IAuthGroup*>(Object) != nullptr)
        Object = Object->GetParent();
    IAdministration* Administration = dynamic_cast<IAdministration*>(Object);
    if (Administration == nullptr && dynamic_cast<IBaseDevice*>(Object) != nullptr)
        Administration = AdministrationOf(Object);
    if (Administration == nullptr && Object != nullptr)
        if (IAdministration* Above = dynamic_cast<IAdministration*>(Object->GetParent()))
            if (dynamic_cast<Bo_ns::IBlockObject*>(Above->GetAuthGroups()) == Object)
                Administration = Above;
    Bo_ns::IBOBaseVector* Groups = Administration != nullptr ? Administration->GetAuthGroups() : nullptr;
    return Groups != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Groups) : nullptr;
}

} // namespace

TEditControllerAuthGroup::TEditControllerAuthGroup(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= AuthGroupActions();
}

bool TEditControllerAuthGroup::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    Bo_ns::IBlockObject* Groups = GroupListOf(Context);
    if (Groups == nullptr)
        return false;
    Context = Groups;
    return true;
}

bool TEditControllerAuthGroup::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == ecaMultiSelect)
        return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, true) : true;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TEditControllerAuthGroup::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return Column == 0 && Row != nullptr ? Row->GetLabel() : UnicodeString();
}

} // namespace Pxd_ns
