// The selector-logic list controller.
#include "VAQPXLogic/Logic/CtrlSelLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& SelLogicActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
         TEditControllerSelLogic::ActionLeftSource, TEditControllerSelLogic::ActionRightSource});
    return Set;
}

} // namespace

TEditControllerSelLogic::TEditControllerSelLogic(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    if (auto* Sel = dynamic_cast<TVAQEditCtrlInitSelLogic*>(Init)) {
        FPicker = Sel->PickerFrame;
        FLeft = Sel->Left;
        FRight = Sel->Right;
    }
    EnabledActions() |= SelLogicActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerSelLogic::~TEditControllerSelLogic() = default;

bool TEditControllerSelLogic::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<ISelectorLogic*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerSelLogic::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_SELECTOR_LOGICS");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    IBaseDevice* Device = Logic != nullptr ? Logic->AsPXObject()->GetDevice() : nullptr;
    const bool Changed = Next.Vector != FVector || Logic != FLogic || Device != FDevice || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FDevice = Device;
    FLimit = Next.Limit;
    return Changed;
}

void TEditControllerSelLogic::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerSelLogic::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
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
    case ActionLeftSource:
    case ActionRightSource:
        Enabled = FVector != nullptr && !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerSelLogic::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerSelLogic::GetTypeCaption() {
    return ListTypeCaption(FLogic != nullptr ? FLogic->AsPXObject() : nullptr, u"Selector Logics");
}

bool TEditControllerSelLogic::CanPaste() {
    static const Bo_ns::TVAQClassID* const SelLogicClass = FindPXClassID("TSelectorLogic");
    return ClipboardHoldsClass(SelLogicClass);
}

void TEditControllerSelLogic::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    auto Pick = [this](Platform::TCustomAction* Sender) { OnSourceExecute(Sender); };
    AddAction(ActionLeftSource, u"ECA_SOURCE_LSEL", u"Source...", Pick);
    AddAction(ActionRightSource, u"ECA_SOURCE_RSEL", u"Source...", Pick);
}

void TEditControllerSelLogic::OnAddExecute(Platform::TCustomAction*) {
    if (!CanAllocOneLogicID(FLogic != nullptr ? FLogic->AsPXObject() : nullptr)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return;
    }
    IAudio* Audio = FDevice != nullptr ? FDevice->GetDeviceAudio() : nullptr;
    Bo_ns::IBOBaseVector* Selectors = Audio != nullptr ? Audio->GetSelectors() : nullptr;
    if (Selectors == nullptr || Selectors->Size() == 0) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoSelectors, u"O");
        return;
    }
    if (BelowLimit(FVector, FLimit)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

void TEditControllerSelLogic::OnSourceExecute(Platform::TCustomAction* Sender) {
    if (Sender != nullptr)
        PickSource(Sender->Tag);
}

void TEditControllerSelLogic::PickSource(int32_t ActionID) {
    if (ActionID != ActionLeftSource && ActionID != ActionRightSource)
        return;
    Bo_ns::IBlockObject* Selected = GetSelectedList().empty() ? nullptr : ToBlockObject(GetFirstSelectedEntry());
    auto* Logic = Selected != nullptr ? dynamic_cast<ISelectorLogic*>(Selected) : nullptr;
    if (Logic == nullptr || FPicker == nullptr)
        return;
    const bool Left = ActionID == ActionLeftSource;
    Bo_ns::IVAQPropertyManager* Props = Logic->AsPXObject()->AsPropertyManager();
    Bo_ns::IVAQClass* Value =
        Props != nullptr ? Props->GetPropValue<Bo_ns::IVAQClass*>(Left ? u"Left" : u"Right") : nullptr;
    auto* Source = Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
    auto* DeviceObject = FDevice != nullptr ? dynamic_cast<IPXObject*>(FDevice) : nullptr;
    const uint32_t DeviceID = DeviceObject != nullptr ? DeviceObject->AsBlockObject()->GetID() : 0;
    FPicker->SetLinkTarget(DeviceID, Left ? FLeft : FRight, false, Source);
    FPicker->ShowHostForm();
}

} // namespace Pxd_ns
