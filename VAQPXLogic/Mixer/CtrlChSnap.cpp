// The channel snapshot type list controller.
#include "VAQPXLogic/Mixer/CtrlChSnap.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& ChSnapActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaSetAuthGroup});
    return Set;
}

// The id of the type that every project has and that cannot be removed.
constexpr uint32_t FirstTypeID = 1;

IGlobalData* GlobalDataOf(Bo_ns::IBlockObject* Object) {
    if (auto* Global = dynamic_cast<IGlobalData*>(Object))
        return Global;
    auto* Device = dynamic_cast<IBaseDevice*>(Object);
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IPXProject* Project = DeviceObject != nullptr ? DeviceObject->GetProject() : nullptr;
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    return Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
}

} // namespace

TEditControllerChSnap::TEditControllerChSnap(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= ChSnapActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

bool TEditControllerChSnap::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IGlobalData* Global = GlobalDataOf(Context);
    auto* Types = Global != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Global->GetSnapshotTypes()) : nullptr;
    if (Types == nullptr)
        return false;
    Context = Types;
    return true;
}

bool TEditControllerChSnap::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(Context);
    auto* Global = Vector != nullptr ? dynamic_cast<IGlobalData*>(Context->GetParent()) : nullptr;
    IPXObject* Owner = Global != nullptr ? Global->AsPXObject() : nullptr;
    const auto Limit = Owner != nullptr
                           ? static_cast<uint32_t>(Owner->GetConst(u"RESOURCE.MAX_CHANNEL_SETUP_TYPES", nullptr, 0, 0))
                           : 0u;
    const bool Changed = Vector != FVector || Global != FGlobal || Limit != FLimit;
    FVector = Vector;
    FGlobal = Global;
    FLimit = Limit;
    return Changed;
}

void TEditControllerChSnap::DoInitOptions() {
    SetActionSet(UndoActions(), {ecaSetAuthGroup});
}

bool TEditControllerChSnap::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
        break;
    case ecaCopy:
    case ecaSetAuthGroup:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelete: {
        const Bo_ns::TObjectsList& Selected = GetSelectedList();
        Enabled = !Selected.empty();
        for (const Bo_ns::TListObject& Entry : Selected) {
            Bo_ns::IBlockObject* Block = ToBlockObject(&Entry);
            if (Block != nullptr && Block->GetID() == FirstTypeID)
                Enabled = false;
        }
        break;
    }
    case ecaDelKey:
    case ecaMultiSelect:
        Enabled = true;
        break;
    case ecaMoveByDrag:
        Enabled = GetEditMode() == cmEdit;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerChSnap::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

uint32_t TEditControllerChSnap::GetNewElementID() {
    Bo_ns::IIDSpace* Space = FVector != nullptr ? FVector->GetIDSpaceIntf() : nullptr;
    return Space != nullptr ? Space->GetLowestUniqueID(FirstTypeID + 1) : FirstTypeID + 1;
}

void TEditControllerChSnap::RegisterActions() {
    auto Run = [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); };
    AddAction(ecaAdd, u"ECA_ADD", u"Add", Run);
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
}

bool TEditControllerChSnap::CanPaste() {
    static const Bo_ns::TVAQClassID* const TypeClass = FindPXClassID("TSnapshotType");
    return ClipboardHoldsClass(TypeClass);
}

} // namespace Pxd_ns
