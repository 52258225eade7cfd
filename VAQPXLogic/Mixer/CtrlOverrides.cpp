// The limit override list of a device.
#include "VAQPXLogic/Mixer/CtrlOverrides.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& OverrideActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
    return Set;
}

} // namespace

TEditControllerOverrides::TEditControllerOverrides(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= OverrideActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerOverrides::~TEditControllerOverrides() = default;

bool TEditControllerOverrides::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    if (Vector == FVector)
        return false;
    FVector = Vector;
    Bo_ns::IBlockObject* Holder = Vector != nullptr ? Context->GetParent() : nullptr;
    auto* Device = Holder != nullptr ? dynamic_cast<IBaseDevice*>(Holder) : nullptr;
    const bool Changed = Device != FDevice;
    FDevice = Device;
    return Changed;
}

bool TEditControllerOverrides::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, MaxOverrides);
        break;
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerOverrides::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column == 0)
        return ListCellText(*this, Row, Column);
    auto* Object = Row != nullptr ? dynamic_cast<IPXObject*>(Row) : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr)
        return UnicodeString();
    switch (Column) {
    case 1:
        return Properties->GetPropText(u"Label", nullptr, u"");
    case 2:
        if (Properties->GetPropValue<int32_t>(u"BaseValue") == NoValue)
            return u"(unknown)";
        return Properties->GetPropText(u"BaseValue", nullptr, u"");
    case 3:
        return Properties->GetPropText(u"Value", nullptr, u"");
    default:
        return UnicodeString();
    }
}

void TEditControllerOverrides::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add");
    AddAction(ecaDelete, u"ECA_DEL", u"Remove");
    AddAction(0, u"ECA_DUMMMY", u"-");
}

} // namespace Pxd_ns
