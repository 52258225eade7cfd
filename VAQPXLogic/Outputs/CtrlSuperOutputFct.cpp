// The super-output-function list controller.
#include "VAQPXLogic/Outputs/CtrlSuperOutputFct.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Outputs/OutputsShared.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The static action set (Cut is registered but never enabled).
const TECActionSet& SuperOutputFctActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
                       TEditControllerSuperOutputFct::ActionAddRightFromThis,
                       TEditControllerSuperOutputFct::ActionMakeRightFromPrevious});
    return Set;
}

ISuperOutputFct* AsSuperOutputFct(Bo_ns::IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<ISuperOutputFct*>(Row) : nullptr;
}

} // namespace

TEditControllerSuperOutputFct::TEditControllerSuperOutputFct(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SuperOutputFctActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerSuperOutputFct::~TEditControllerSuperOutputFct() = default;

bool TEditControllerSuperOutputFct::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Parent = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    auto* Audio = Parent != nullptr ? dynamic_cast<IAudio*>(Parent) : nullptr;
    IPXObject* Object = Audio != nullptr ? Audio->GetPXObject() : nullptr;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    // Read as unsigned, as every limit: -1 allows everything.
    const uint32_t Limit = Device != nullptr ? static_cast<uint32_t>(Device->GetMaxSuperOutputFunctions()) : 0u;
    const bool Changed = Vector != FVector || Audio != FAudio || Limit != FLimit;
    FVector = Vector;
    FAudio = Audio;
    FLimit = Limit;
    return Changed;
}

void TEditControllerSuperOutputFct::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
}

bool TEditControllerSuperOutputFct::BelowTheLimit() {
    return BelowLimit(FVector, FLimit);
}

bool TEditControllerSuperOutputFct::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowTheLimit();
        break;
    case ecaPaste:
        Enabled = BelowTheLimit() && SyncAppLink();
        break;
    case ecaCopy:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        Enabled = true;
        break;
    case ActionAddRightFromThis:
        Enabled = GetSelectedList().size() == 1;
        break;
    case ActionMakeRightFromPrevious:
        Enabled = GetSelectedList().size() == 1 && IndexOfObject(GetFirstSelected()) > 0;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerSuperOutputFct::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    Own = nullptr;
    if (Object == nullptr)
        return false;
    ISuperOutputFct* Function = nullptr;
    if (auto* Source = dynamic_cast<ISOFSource*>(Object)) {
        Function = Source->GetSuperOutputFct();
    } else if (dynamic_cast<ISOFSources*>(Object) != nullptr) {
        // The input's parent is the function's input list, whose parent is the function.
        auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Object);
        Bo_ns::IBlockObject* Inputs = Block != nullptr ? Block->GetParent() : nullptr;
        Bo_ns::IBlockObject* Owner = Inputs != nullptr ? Inputs->GetParent() : nullptr;
        Function = Owner != nullptr ? dynamic_cast<ISuperOutputFct*>(Owner) : nullptr;
    } else {
        return TEditControllerPXBOBase::IsOwnObject(Object, Own);
    }
    IPXObject* PX = Function != nullptr ? Function->AsPXObject() : nullptr;
    Bo_ns::IBlockObject* Block = PX != nullptr ? PX->AsBlockObject() : nullptr;
    auto* Row = Block != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Block) : nullptr;
    return Row != nullptr && TEditControllerPXBOBase::IsOwnObject(Row, Own);
}

UnicodeString TEditControllerSuperOutputFct::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerSuperOutputFct::GetTypeCaption() {
    return ListTypeCaption(FAudio != nullptr ? FAudio->GetPXObject() : nullptr, u"Super Output Functions");
}

bool TEditControllerSuperOutputFct::CanPaste() {
    static const Bo_ns::TVAQClassID* const SuperOutputFctClass = FindPXClassID("TSuperOutputFct");
    return ClipboardHoldsClass(SuperOutputFctClass);
}

void TEditControllerSuperOutputFct::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ActionMakeRightFromPrevious, u"ECA_COPY_LTOR", u"Make right Ch OF from previous",
              [this](Platform::TCustomAction* Sender) { MakeRightFromPrevious(Sender); });
    AddAction(ActionAddRightFromThis, u"ECA_NEW_LTOR", u"Add right Ch OF from this",
              [this](Platform::TCustomAction* Sender) { AddRightFromThis(Sender); });
}

bool TEditControllerSuperOutputFct::CreateNewElement(Bo_ns::IBlockObject*& Element,
                                                     TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    GiveLastItsOwnID(FVector);
    return true;
}

void TEditControllerSuperOutputFct::OnAddExecute(Platform::TCustomAction*) {
    if (BelowTheLimit()) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

void TEditControllerSuperOutputFct::AddRightFromThis(Platform::TCustomAction*) {
    if (!BelowTheLimit()) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
        return;
    }
    Bo_ns::IVAQEditObject* Left = GetFirstSelected();
    if (Left == nullptr || FVector == nullptr)
        return;
    LockGUI();
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    Bo_ns::IVAQEditObject* Right = nullptr;
    try {
        const uint32_t Count = FVector->Size();
        // The new function is appended; it moves to right after the left one.
        if (ExecuteAction(ecaAdd, nullptr) && FVector->Size() == Count + 1) {
            Right = dynamic_cast<Bo_ns::IVAQEditObject*>(FVector->GetByIndex(Count));
            Bo_ns::TObjectsList Moved;
            Moved.push_back(Bo_ns::TListObject(Right));
            MoveObjects(IndexOfObject(Left) + 1, Moved);
            ISuperOutputFct* RightFct = AsSuperOutputFct(Right);
            ISuperOutputFct* LeftFct = AsSuperOutputFct(Left);
            if (RightFct != nullptr && LeftFct != nullptr && RightFct != LeftFct)
                RightFct->TakeRFromL(LeftFct);
        }
    } catch (...) {
        CloseEditStep(Undo, u"Insert right Channel SOF", false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, u"Insert right Channel SOF", Right != nullptr);
    UpdateObjectsList();
    UnlockGUI();
    // The end of the lock brings back the selection from before it: the twin is selected after it.
    if (Right != nullptr) {
        ClearSelection();
        Select(Right);
    }
}

void TEditControllerSuperOutputFct::MakeRightFromPrevious(Platform::TCustomAction*) {
    Bo_ns::IVAQEditObject* Right = GetFirstSelected();
    if (Right == nullptr)
        return;
    LockGUI();
    const int32_t Index = IndexOfObject(Right);
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    ISuperOutputFct* Left = Index > 0 ? AsSuperOutputFct(GetObjectAt(Index - 1)) : nullptr;
    ISuperOutputFct* RightFct = AsSuperOutputFct(Right);
    bool Kept = false;
    try {
        if (Left != nullptr && RightFct != nullptr && Left != RightFct) {
            RightFct->TakeRFromL(Left);
            Kept = true;
        }
    } catch (...) {
        CloseEditStep(Undo, u"Make to right Channel SOF", false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, u"Make to right Channel SOF", Kept);
    UpdateObjectsList();
    UnlockGUI();
    // The end of the lock brings back the selection from before it: the selection is set after it.
    ClearSelection();
    if (Kept)
        Select(Right);
}

} // namespace Pxd_ns
