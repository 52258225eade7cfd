// The output-function list controller.
#include "VAQPXLogic/Outputs/CtrlOutputFct.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Outputs/OutputsShared.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The output-function controller's static action set (Cut is registered but never enabled).
const TECActionSet& OutputFctActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
         TEditControllerOutputFct::ActionAddRightFromThis, TEditControllerOutputFct::ActionMakeRightFromPrevious});
    return Set;
}

// The function's "Priority"; false for an object without it.
bool PriorityOf(Bo_ns::IBlockObject* Function) {
    auto* Manager = Function != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Function) : nullptr;
    Bo_ns::TVAQPropertyData Value;
    return Manager != nullptr && Manager->GetPropData(u"Priority", Value) && Value.AsUInt32() != 0;
}

// The first live object of the edit clipboard; null when it holds none.
Bo_ns::IBlockObject* FirstOnClipboard() {
    const TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr)
        return nullptr;
    Bo_ns::TObjectsList Live;
    Clipboard->ListLiveObjects(Live);
    return Live.empty() ? nullptr : TVAQEditControllerBase::ToBlockObject(&Live[0]);
}

IOutputFct* AsOutputFct(Bo_ns::IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<IOutputFct*>(Row) : nullptr;
}

} // namespace

TEditControllerOutputFct::TEditControllerOutputFct(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= OutputFctActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerOutputFct::~TEditControllerOutputFct() = default;

bool TEditControllerOutputFct::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<IOutputFct*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerOutputFct::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Parent = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    auto* Audio = Parent != nullptr ? dynamic_cast<IAudio*>(Parent) : nullptr;
    const bool Changed = Vector != FVector || Audio != FAudio;
    FVector = Vector;
    FAudio = Audio;
    ReadWeights();
    return Changed;
}

void TEditControllerOutputFct::ReadWeights() {
    FLimit = FUsed = FPrioritisation = 0;
    FAnyPriority = false;
    if (FAudio == nullptr)
        return;
    int32_t Limit = 0;
    int32_t Used = 0;
    int32_t Prioritisation = 0;
    uint8_t AnyPriority = 0;
    FAudio->GetOutputFctCapacity(Limit, Used, Prioritisation, AnyPriority);
    // Read as unsigned, as every limit: -1 allows everything, the no-value marker as much.
    FLimit = static_cast<uint32_t>(Limit);
    FUsed = Used < 0 ? 0u : static_cast<uint32_t>(Used);
    FPrioritisation = Prioritisation != 0 ? 1u : 0u;
    FAnyPriority = AnyPriority != 0;
}

bool TEditControllerOutputFct::Fits(bool Priority, bool Created) {
    if (FVector == nullptr)
        return false;
    const uint64_t Limit = FLimit;
    const uint64_t Used = FUsed;
    if (FPrioritisation == 0 || Priority)
        return Used + 1 <= Limit;
    // A function without Priority weighs two; at one below the limit the model gives a function it creates Priority 1
    // while another has it (a copy keeps its own).
    return Used + 2 <= Limit || (Created && Used + 1 == Limit && FAnyPriority);
}

void TEditControllerOutputFct::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
}

bool TEditControllerOutputFct::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = Fits(false, true);
        break;
    case ecaPaste:
        // The first function to paste fits by its own Priority (the paste asks again before each).
        Enabled = SyncAppLink() && Fits(PriorityOf(FirstOnClipboard()), false);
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

UnicodeString TEditControllerOutputFct::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column == 2)
        return Row != nullptr && PriorityOf(dynamic_cast<Bo_ns::IBlockObject*>(Row)) ? u"L" : u"";
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerOutputFct::GetTypeCaption() {
    IPXObject* Owner = FAudio != nullptr ? FAudio->GetPXObject() : nullptr;
    if (Owner == nullptr || Owner->GetDevice() == nullptr)
        return u"(no context)";
    return ListTypeCaption(Owner, u"Output Functions");
}

bool TEditControllerOutputFct::CanPaste() {
    static const Bo_ns::TVAQClassID* const OutputFctClass = FindPXClassID("TOutputFct");
    return ClipboardHoldsClass(OutputFctClass);
}

void TEditControllerOutputFct::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ActionMakeRightFromPrevious, u"ECA_COPY_LTOR", u"Make right Ch OF from previous",
              [this](Platform::TCustomAction* Sender) { MakeRightFromPrevious(Sender); });
    AddAction(ActionAddRightFromThis, u"ECA_NEW_LTOR", u"Add right Ch OF from this",
              [this](Platform::TCustomAction* Sender) { AddRightFromThis(Sender); });
}

void TEditControllerOutputFct::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                              uint16_t Level) {
    TEditControllerPXBOBase::FillObjectList(List, Parent, Level);
    ReadWeights();
}

bool TEditControllerOutputFct::CreateNewElement(Bo_ns::IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    GiveLastItsOwnID(FVector);
    if (auto* Function = dynamic_cast<TOutputFct*>(Element))
        Function->InitProvidedIDs();
    ReadWeights();
    return true;
}

bool TEditControllerOutputFct::AcceptsNextPasted(Bo_ns::IBlockObject* Source) {
    ReadWeights();
    return SyncAppLink() && Fits(PriorityOf(Source), false);
}

void TEditControllerOutputFct::OnAddExecute(Platform::TCustomAction*) {
    ReadWeights();
    if (Fits(false, true)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

void TEditControllerOutputFct::AddRightFromThis(Platform::TCustomAction*) {
    Bo_ns::IVAQEditObject* Left = GetFirstSelected();
    ReadWeights();
    // The twin takes the left function's Priority, and so its weight.
    if (!Fits(Left != nullptr && PriorityOf(dynamic_cast<Bo_ns::IBlockObject*>(Left)), false)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
        return;
    }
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
            IOutputFct* RightFct = AsOutputFct(Right);
            IOutputFct* LeftFct = AsOutputFct(Left);
            if (RightFct != nullptr && LeftFct != nullptr && RightFct != LeftFct)
                RightFct->TakeRFromL(LeftFct);
        }
    } catch (...) {
        CloseEditStep(Undo, u"Insert right Channel OF", false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, u"Insert right Channel OF", Right != nullptr);
    UpdateObjectsList();
    UnlockGUI();
    // The end of the lock brings back the selection from before it: the twin is selected after it.
    if (Right != nullptr)
        Select(Right);
}

void TEditControllerOutputFct::MakeRightFromPrevious(Platform::TCustomAction*) {
    Bo_ns::IVAQEditObject* Right = GetFirstSelected();
    if (Right == nullptr)
        return;
    LockGUI();
    const int32_t Index = IndexOfObject(Right);
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    IOutputFct* Left = Index > 0 ? AsOutputFct(GetObjectAt(Index - 1)) : nullptr;
    IOutputFct* RightFct = AsOutputFct(Right);
    bool Kept = false;
    try {
        if (Left != nullptr && RightFct != nullptr) {
            RightFct->TakeRFromL(Left);
            Kept = true;
        }
    } catch (...) {
        CloseEditStep(Undo, u"Make to right Channel OF", false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, u"Make to right Channel OF", Kept);
    UpdateObjectsList();
    UnlockGUI();
    // The end of the lock brings back the selection from before it: the selection is set after it.
    ClearSelection();
    if (Kept)
        Select(Right);
}

} // namespace Pxd_ns
