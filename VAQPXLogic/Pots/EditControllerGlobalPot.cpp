// The global pot controller: rows by number, pots made on selection and deleted when left unused, their source pots.
#include "VAQPXLogic/Pots/EditControllerGlobalPot.h"

#include "Platform/Format.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <vector>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

constexpr uint32_t GlobalPotLog = 0x10000002;

IEncoder* StoredPot(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IEncoder*>(Object) : nullptr;
}

IBlockObject* BlockOfEdit(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IBlockObject*>(Object) : nullptr;
}

IPotID* SourcePotID(const TListObject& Entry) {
    IVAQEditObject* Edit = Entry.GetEditObject();
    return Edit != nullptr ? dynamic_cast<IPotID*>(Edit) : nullptr;
}

} // namespace

TEditControllerGlobalPot::TEditControllerGlobalPot(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init),
      FPlaceholders(std::make_unique<TPXObjectVec>(FindPXClassID("TGlobalPotBase"), nullptr, 0, u"GlobalPot", 0)) {
    SetName(u"GlobalPots");
    SetActionSet(EnabledActions(), {ecaDelete, GlobalPotPickAction});
    SetActionSet(OfferedActions(), {GlobalPotPickAction});
    SetActionSet(UndoActions(), {ecaDelete, ecaSetProperty});
}

TEditControllerGlobalPot::~TEditControllerGlobalPot() {
    // The record lives on this stack: the message is sent, never posted. The controller is its own link.
    void* Self = static_cast<IVAQEditController*>(this);
    Vaqapp::TPX5UnlinkRecord Record{Self, Self};
    SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 3);
    ClearObjectLists();
    FPlaceholders.reset();
}

UnicodeString TEditControllerGlobalPot::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaDelete)
        return u"Delete Global Pot";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

IBlockObject* TEditControllerGlobalPot::GetPlaceholder(uint32_t Number) const {
    return FPlaceholders != nullptr ? FPlaceholders->GetByID(Number) : nullptr;
}

bool TEditControllerGlobalPot::IsStoredPot(int32_t Row) const {
    return StoredPot(BlockOfEdit(GetObjectAt(Row))) != nullptr;
}

// ---- context and rows

void TEditControllerGlobalPot::GetDefaultContext(IBlockObject*& Context) {
    Context = nullptr;
    auto* App = dynamic_cast<IVAQPXAppBase*>(GetECApplication());
    IPXProject* Project = App != nullptr ? App->GetActiveProject() : nullptr;
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    Context = Global != nullptr ? Global->AsBlockObject() : nullptr;
}

bool TEditControllerGlobalPot::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Global = Context != nullptr ? dynamic_cast<IGlobalData*>(Context) : nullptr;
    bool Changed = false;
    if (Global != FGlobalData) {
        ClearSelection(false);
        ClearObjectLists();
        FGlobalData = Global;
        int32_t Count = 0;
        if (IPXObject* Object = Global != nullptr ? Global->AsPXObject() : nullptr)
            Count = Object->GetConst(u"GLOBAL_POT_COUNT", nullptr, 0, 0);
        if (Count < 0)
            Count = 0;
        if (static_cast<uint32_t>(Count) > GlobalPotRowLimit) {
            VAQLog(GlobalPotLog, u"GLOBAL_POT_COUNT %d is above the %u global pots listed: %u are listed", Count,
                   GlobalPotRowLimit, GlobalPotRowLimit);
            Count = static_cast<int32_t>(GlobalPotRowLimit);
        }
        FPlaceholders = std::make_unique<TPXObjectVec>(FindPXClassID("TGlobalPotBase"), nullptr, 0, u"GlobalPot", 0);
        for (int32_t Number = 1; Number <= Count; ++Number) {
            auto* Placeholder = new TGlobalPotBase(FPlaceholders.get());
            FPlaceholders->InsertElem(Bo_ns::InvalidIndex, Placeholder, false);
            Placeholder->SetID(static_cast<uint32_t>(Number), Bo_ns::sidQuiet);
        }
        Changed = true;
    }
    Bo_ns::IBOBaseVector* Pots = FGlobalData != nullptr ? FGlobalData->GetGlobalPots() : nullptr;
    Changed = Changed || Pots != FPots;
    FPots = Pots;
    return Changed;
}

void TEditControllerGlobalPot::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr || FGlobalData == nullptr || FPlaceholders == nullptr)
        return;
    for (uint32_t Index = 0; Index < FPlaceholders->Size(); ++Index) {
        IBlockObject* Placeholder = FPlaceholders->GetByIndex(Index);
        const uint32_t Number = Placeholder->GetID();
        IBlockObject* Pot = FPots != nullptr ? FPots->GetByID(Number) : nullptr;
        List.push_back(TListObject(Pot != nullptr ? Pot : Placeholder, Number, UnicodeString()));
    }
}

UnicodeString TEditControllerGlobalPot::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IBlockObject* Block = BlockOfEdit(Row);
    if (Block == nullptr)
        return {};
    switch (Column) {
    case 0:
        return Platform::Format(u"%u", Block->GetID());
    case 1:
        return Row->GetLabel();
    case 2: {
        auto* Pot = StoredPot(Block) != nullptr ? dynamic_cast<TGlobalPotBase*>(Block) : nullptr;
        if (Pot == nullptr)
            return {};
        TPotID& Source = Pot->GetSourcePot();
        return Source.IsSet() && Source.HasProvider() ? Source.GetText(false, false) : UnicodeString();
    }
    default:
        return {};
    }
}

// ---- selection

IVAQEditObject* TEditControllerGlobalPot::MakePot(int32_t Row) {
    if (FGlobalData == nullptr || Row < 0 || Row >= GetObjectCount() || IsStoredPot(Row))
        return nullptr;
    // The placeholder's number becomes a pot of the project, in one undo step (the global data records the change).
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    IEncoder* Made = nullptr;
    try {
        Made = FGlobalData->GetOrAddGlobalPot(static_cast<uint32_t>(Row) + 1);
    } catch (...) {
        CloseEditStep(Undo, u"Add Global Potentiometer", false);
        throw;
    }
    IPXObject* Pot = Made != nullptr ? Made->GetEncoderObject() : nullptr;
    if (Undo != nullptr)
        CloseEditStep(Undo, u"Add Global Potentiometer", Pot != nullptr);
    if (Pot == nullptr)
        return nullptr;
    UpdateObjectsList();
    return Pot->AsEditObject();
}

IVAQEditObject* TEditControllerGlobalPot::DoCanSelect(IVAQEditObject* Object) {
    if (Object == nullptr || FGlobalData == nullptr)
        return nullptr;
    IVAQEditObject* Made = MakePot(IndexOfObject(Object));
    return Made != nullptr ? Made : Object;
}

void TEditControllerGlobalPot::DoOnSelectChange() {
    // The view selects rows by their index: a placeholder selected there becomes its pot, which takes its place in
    // the selection.
    if (FMaking || FGlobalData == nullptr)
        return;
    std::vector<int32_t> Rows;
    GetSelectionIndices(Rows);
    FMaking = true;
    try {
        for (int32_t Row : Rows)
            if (MakePot(Row) != nullptr)
                SetSelectionIndices({Row}, {}, true);
    } catch (...) {
        FMaking = false;
        throw;
    }
    FMaking = false;
}

bool TEditControllerGlobalPot::AllowHook(IVAQEditObject* Row) {
    if (Row == nullptr)
        return false;
    const int32_t Index = IndexOfObject(Row);
    IBlockObject* Block = BlockOfEdit(Row);
    if (Index < 0 || FGlobalData == nullptr || GetContext() == nullptr || FRemovingRow || StoredPot(Block) == nullptr)
        return true;
    if (!FGlobalData->CanDeleteGlobalPot(static_cast<uint32_t>(Index) + 1))
        return true;
    // A parameter object of its own: the controller's shared one may belong to the action that is deselecting.
    TVAQEditCtrlDragObject Parameters(nullptr, this);
    Parameters.GetDragSrcObjs().push_back(TListObject(Block, GetRow(Index)->Entry.id, UnicodeString()));
    ExecuteAction(ecaDelete, &Parameters);
    return true;
}

void TEditControllerGlobalPot::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    // Switched off: each selected pot is checked as it is left.
    if (NewMode == cmOff && OldMode != cmOff)
        ClearSelection(true);
    TEditControllerPXBOBase::OnEditModeChange(NewMode, OldMode);
}

// ---- actions

bool TEditControllerGlobalPot::DeletePots(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || FGlobalData == nullptr)
        return false;
    std::vector<uint32_t> Numbers;
    std::vector<int32_t> Rows;
    TObjectsList& Elements = Parameters->GetDragSrcObjs();
    TObjectsList Others;
    for (const TListObject& Entry : Elements) {
        IBlockObject* Block = ToBlockObject(&Entry);
        if (StoredPot(Block) == nullptr) {
            Others.push_back(Entry);
            continue;
        }
        Numbers.push_back(Block->GetID());
        Rows.push_back(IndexOfObject(dynamic_cast<IVAQEditObject*>(Block)));
    }
    if (Numbers.empty())
        return false;
    const bool Reselect = Parameters->HasProperty(u"ReselectIndex");
    // The elements that go leave the parameters before they are deleted.
    Elements.Clear();
    for (const TListObject& Entry : Others)
        Elements.push_back(Entry);
    bool Any = false;
    FRemovingRow = true;
    try {
        for (uint32_t Number : Numbers)
            Any = FGlobalData->DeleteGlobalPot(Number) || Any;
        // The rows show the placeholders again.
        UpdateObjectsList();
    } catch (...) {
        FRemovingRow = false;
        throw;
    }
    FRemovingRow = false;
    // The rows are selected again with their placeholders, which are not made into pots by that.
    if (Reselect) {
        const bool Making = FMaking;
        FMaking = true;
        for (int32_t Row : Rows)
            if (Row >= 0)
                SetSelectionIndices({Row}, {}, true);
        FMaking = Making;
    }
    return Any;
}

bool TEditControllerGlobalPot::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                          bool& UpdateView) {
    if (ActionID == ecaDelete) {
        Handled = true;
        return DeletePots(Parameters);
    }
    if (ActionID == GlobalPotPickAction) {
        TListObject* First = GetFirstSelectedEntry();
        IBlockObject* Block = First != nullptr ? ToBlockObject(First) : nullptr;
        auto* Pot = StoredPot(Block) != nullptr ? dynamic_cast<TGlobalPotBase*>(Block) : nullptr;
        if (Pot == nullptr)
            return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
        Handled = true;
        // Sent: the parameter object and the pot id are read while the application answers.
        SendToECApp(Vaqapp::VAQ_WM_LINK_POT_PICKER, reinterpret_cast<WPARAM>(Parameters),
                    reinterpret_cast<LPARAM>(static_cast<IPotID*>(&Pot->GetSourcePot())));
        return true;
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

void TEditControllerGlobalPot::DoRowDblClick(int32_t Row, int32_t Column) {
    TEditControllerPXBOBase::DoRowDblClick(Row, Column);
    TVAQEditCtrlDragObject* Parameters = GetDragObject(GlobalPotPickAction);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"DropProperty", u"SourcePot");
    if (IsActionEnabled(GlobalPotPickAction, Parameters))
        ExecuteAction(GlobalPotPickAction, Parameters);
}

// ---- drops

IBlockObject* TEditControllerGlobalPot::DropTarget(TVAQEditCtrlDragObject* DragObject) {
    TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (Hits.size() == 1) {
        IBlockObject* Hit = ToBlockObject(&Hits[0]);
        return Hit != nullptr && dynamic_cast<IPXObject*>(Hit) != nullptr ? Hit : nullptr;
    }
    if (!Hits.empty() || DragObject->GetParameter<int32_t>(u"AssignDirect") != 1)
        return nullptr;
    TListObject* First = GetFirstSelectedEntry();
    IBlockObject* Selected = First != nullptr ? ToBlockObject(First) : nullptr;
    return StoredPot(Selected) != nullptr ? Selected : nullptr;
}

void TEditControllerGlobalPot::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TObjectsList& Sources = DragObject->GetDragSrcObjs();
    DragObject->Accepted =
        Sources.size() == 1 && SourcePotID(Sources[0]) != nullptr && DropTarget(DragObject) != nullptr;
}

bool TEditControllerGlobalPot::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1)
        return false;
    IPotID* Dragged = SourcePotID(DragObject->GetDragSrcObjs()[0]);
    auto* Value = Dragged != nullptr ? dynamic_cast<TPotID*>(Dragged) : nullptr;
    IBlockObject* Target = DropTarget(DragObject);
    if (Value == nullptr || Target == nullptr)
        return false;
    // The copy outlives the drag object, which the drop may empty.
    TPotID Copy(*Value);
    // The drop runs under the caller's GUI lock, whose end would bring back the selection from before the drop: the
    // target is selected with the lock let go, which is then taken again.
    int32_t Locks = 0;
    while (IsGUILocked()) {
        UnlockGUI();
        ++Locks;
    }
    Select(dynamic_cast<IVAQEditObject*>(Target));
    for (int32_t Each = 0; Each < Locks; ++Each)
        LockGUI();
    // The target gets the value, whatever the selection became.
    TVAQEditCtrlDragObject Parameters(nullptr, this);
    Parameters.GetDragSrcObjs().push_back(TListObject(Target));
    Parameters.SetParameter(u"PropertyName", UnicodeString(u"SourcePot"));
    Parameters.SetParameter(u"PropertyValue", static_cast<Bo_ns::IVAQClass*>(&Copy));
    const bool Set =
        ExecuteAction(ecaSetProperty, &Parameters) && Parameters.GetParameter<int32_t>(u"ResProperty") == 1;
    Parameters.Reset();
    return Set;
}

} // namespace Pxd_ns
