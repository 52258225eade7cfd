// The snapshot-logic list controller of a virtual mixer.
#include "VAQPXLogic/Logic/CtrlSnapshotLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& SnapshotLogicActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect});
    return Set;
}

// The mixer whose snapshot-logic list the object is, holds or lies in; null for anything else.
IVirtualMixer* SnapshotLogicMixerOf(Bo_ns::IBlockObject* Object) {
    if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Object))
        return Mixer;
    Bo_ns::IBlockObject* List = nullptr;
    if (dynamic_cast<ISnapshotLogic*>(Object) != nullptr)
        List = Object->GetParent();
    else if (dynamic_cast<Bo_ns::IBOBaseVector*>(Object) != nullptr)
        List = Object;
    Bo_ns::IBlockObject* Holder = List != nullptr ? List->GetParent() : nullptr;
    auto* Mixer = Holder != nullptr ? dynamic_cast<IVirtualMixer*>(Holder) : nullptr;
    if (Mixer == nullptr || dynamic_cast<Bo_ns::IBlockObject*>(Mixer->GetSnapshotLogics()) != List)
        return nullptr;
    return Mixer;
}

} // namespace

TEditControllerSnapshotLogic::TEditControllerSnapshotLogic(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SnapshotLogicActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerSnapshotLogic::~TEditControllerSnapshotLogic() = default;

bool TEditControllerSnapshotLogic::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    IVirtualMixer* Mixer = SnapshotLogicMixerOf(Context);
    auto* List = Mixer != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Mixer->GetSnapshotLogics()) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return true;
}

bool TEditControllerSnapshotLogic::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    Bo_ns::IBlockObject* Holder = Vector != nullptr ? Context->GetParent() : nullptr;
    auto* Mixer = Holder != nullptr ? dynamic_cast<IVirtualMixer*>(Holder) : nullptr;
    IPXObject* Object = Mixer != nullptr ? Mixer->GetPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_SNAPSHOT_LOGICS", nullptr, 0, 0)) : 0;
    const bool Changed = Vector != FVector || Limit != FLimit;
    FVector = Vector;
    FLimit = Limit;
    return Changed;
}

bool TEditControllerSnapshotLogic::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    Own = Object != nullptr && dynamic_cast<ISnapshotLogic*>(Object) != nullptr ? Object : nullptr;
    return Own != nullptr;
}

bool TEditControllerSnapshotLogic::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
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
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

uint32_t TEditControllerSnapshotLogic::GetNewElementID() {
    Bo_ns::IIDSpace* Space = FVector != nullptr ? FVector->GetIDSpaceIntf() : nullptr;
    return Space != nullptr ? Space->GetHighestUniqueID(1, FLimit) : TEditControllerPXBOBase::GetNewElementID();
}

UnicodeString TEditControllerSnapshotLogic::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

bool TEditControllerSnapshotLogic::CanPaste() {
    static const Bo_ns::TVAQClassID* const SnapshotLogicClass = FindPXClassID("TSnapshotLogic");
    return ClipboardHoldsClass(SnapshotLogicClass);
}

void TEditControllerSnapshotLogic::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); });
}

} // namespace Pxd_ns
