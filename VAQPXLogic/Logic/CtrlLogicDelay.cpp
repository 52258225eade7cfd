// The logic-delay list controller.
#include "VAQPXLogic/Logic/CtrlLogicDelay.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& LogicDelayActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag,
                       ecaDragOut, TEditControllerLogicDelay::ActionSource});
    return Set;
}

} // namespace

TEditControllerLogicDelay::TEditControllerLogicDelay(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    if (auto* Single = dynamic_cast<TVAQEditCtrlInitTypeSingleLogic*>(Init)) {
        FPicker = Single->LogicFrame;
        FPickerTarget = Single->Target;
    }
    EnabledActions() |= LogicDelayActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerLogicDelay::~TEditControllerLogicDelay() = default;

bool TEditControllerLogicDelay::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<ILogicDelay*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerLogicDelay::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_LOGIC_DELAYS");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    const bool Changed = Next.Vector != FVector || Logic != FLogic || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FLimit = Next.Limit;
    return Changed;
}

void TEditControllerLogicDelay::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerLogicDelay::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        Enabled = true;
        break;
    case ActionSource:
        Enabled = FVector != nullptr && !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerLogicDelay::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    if (TEditControllerPXBOBase::IsOwnObject(Object, Own))
        return true;
    if (Object == nullptr || dynamic_cast<ILogicDelay*>(Object) == nullptr)
        return false;
    Own = Object;
    return true;
}

UnicodeString TEditControllerLogicDelay::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerLogicDelay::GetTypeCaption() {
    return ListTypeCaption(FLogic != nullptr ? FLogic->AsPXObject() : nullptr, u"Logic Delays");
}

bool TEditControllerLogicDelay::CanPaste() {
    static const Bo_ns::TVAQClassID* const LogicDelayClass = FindPXClassID("TLogicDelay");
    return ClipboardHoldsClass(LogicDelayClass);
}

void TEditControllerLogicDelay::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ActionSource, u"ECA_SOURCE_SEL", u"Source...",
              [this](Platform::TCustomAction* Sender) { OnSourceExecute(Sender); });
}

void TEditControllerLogicDelay::OnAddExecute(Platform::TCustomAction*) {
    if (!CanAllocOneLogicID(FLogic != nullptr ? FLogic->AsPXObject() : nullptr)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return;
    }
    if (BelowLimit(FVector, FLimit)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

void TEditControllerLogicDelay::OnSourceExecute(Platform::TCustomAction*) {
    Bo_ns::IBlockObject* Selected = GetSelectedList().empty() ? nullptr : ToBlockObject(GetFirstSelectedEntry());
    auto* Delay = Selected != nullptr ? dynamic_cast<ILogicDelay*>(Selected) : nullptr;
    if (Delay == nullptr || FPicker == nullptr)
        return;
    Bo_ns::IVAQPropertyManager* Props = Delay->AsPXObject()->AsPropertyManager();
    Bo_ns::IVAQClass* Value = Props != nullptr ? Props->GetPropValue<Bo_ns::IVAQClass*>(u"Source") : nullptr;
    auto* Source = Value != nullptr ? dynamic_cast<ILogicID*>(Value) : nullptr;
    IBaseDevice* Device = FLogic != nullptr ? FLogic->AsPXObject()->GetDevice() : nullptr;
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const uint32_t DeviceID = DeviceObject != nullptr ? DeviceObject->AsBlockObject()->GetID() : 0;
    FPicker->SetLinkTarget(DeviceID, FPickerTarget, false, Source);
    FPicker->ShowHostForm();
}

} // namespace Pxd_ns
