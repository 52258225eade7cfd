// The clock-logic list controller.
#include "VAQPXLogic/Logic/CtrlClockLogic.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The clock-logic controller's static action set.
const TECActionSet& ClockLogicActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
    return Set;
}

} // namespace

TEditControllerClockLogic::TEditControllerClockLogic(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= ClockLogicActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerClockLogic::~TEditControllerClockLogic() = default;

bool TEditControllerClockLogic::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<IClockLogic*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerClockLogic::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_CLOCK_LOGICS");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    const bool Changed = Next.Vector != FVector || Logic != FLogic || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FLimit = Next.Limit;
    return Changed;
}

void TEditControllerClockLogic::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerClockLogic::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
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
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerClockLogic::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerClockLogic::GetTypeCaption() {
    return ListTypeCaption(FLogic != nullptr ? FLogic->AsPXObject() : nullptr, u"Clock Logics");
}

bool TEditControllerClockLogic::CanPaste() {
    static const Bo_ns::TVAQClassID* const ClockLogicClass = FindPXClassID("TClockLogic");
    return ClipboardHoldsClass(ClockLogicClass);
}

void TEditControllerClockLogic::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
}

void TEditControllerClockLogic::OnAddExecute(Platform::TCustomAction*) {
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

} // namespace Pxd_ns
