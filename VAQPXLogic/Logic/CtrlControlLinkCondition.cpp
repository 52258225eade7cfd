// The control-link condition controller.
#include "VAQPXLogic/Logic/CtrlControlLinkCondition.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

constexpr TDropColumn LinkConditionColumns[] = {{1, u"Trigger"}, {2, u"RemoteHost"}, {3, u"RemoteModuleID"}};

const TECActionSet& LinkConditionActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut, 100});
    return Set;
}

template <class From>
IControlLinkCondition* AsLinkCondition(From* Row) {
    return Row != nullptr ? dynamic_cast<IControlLinkCondition*>(Row) : nullptr;
}

Bo_ns::IVAQPropertyManager* PropertiesOf(IControlLinkCondition* Condition) {
    IPXObject* Object = Condition != nullptr ? Condition->AsPXObject() : nullptr;
    return Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
}

// The value object the condition holds under the property; null when it has none.
Bo_ns::IVAQClass* HeldValue(IControlLinkCondition* Condition, std::u16string_view Property) {
    Bo_ns::IVAQPropertyManager* Manager = PropertiesOf(Condition);
    Bo_ns::TVAQPropertyData Value;
    if (Manager == nullptr || Property.empty() || !Manager->GetPropData(Property, Value) ||
        Value.GetKind() != Bo_ns::pdkObject)
        return nullptr;
    return Value.AsObject();
}

// The columns a drop reads: none for a picker's assignment, which names its property itself ("DropProperty") whatever
// cell it lands on.
std::span<const TDropColumn> DropColumnsFor(TVAQEditCtrlDragObject& Drag, std::span<const TDropColumn> Columns) {
    if (Drag.HasProperty(u"AssignDirect") && Drag.HasProperty(u"DropProperty"))
        return {};
    return Columns;
}

ILogicID* TriggerOf(IControlLinkCondition* Condition) {
    Bo_ns::IVAQClass* Held = HeldValue(Condition, u"Trigger");
    return Held != nullptr ? dynamic_cast<ILogicID*>(Held) : nullptr;
}

} // namespace

TEditControllerControlLinkCondition::TEditControllerControlLinkCondition(IVAQEC_Container* Container,
                                                                         TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= LinkConditionActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaSetProperty});
}

TEditControllerControlLinkCondition::~TEditControllerControlLinkCondition() = default;

std::span<const TDropColumn> TEditControllerControlLinkCondition::Columns() {
    return LinkConditionColumns;
}

bool TEditControllerControlLinkCondition::ColumnProperty(int32_t Column, UnicodeString& Property) {
    Property = TCellDrop::ColumnProperty(Columns(), Column);
    return !Property.empty();
}

bool TEditControllerControlLinkCondition::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Parent = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    auto* Link = Parent != nullptr ? dynamic_cast<IControlLink*>(Parent) : nullptr;
    IPXObject* Object = Link != nullptr ? Link->AsPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr
            ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_CONTROL_LINK_CONDITIONS", nullptr, 0, 0))
            : 0u;
    const bool Changed = Vector != FVector || Link != FControlLink || Limit != FLimit;
    FVector = Vector;
    FControlLink = Link;
    FLimit = Limit;
    return Changed;
}

void TEditControllerControlLinkCondition::DoInitOptions() {
    SetOption(ecoDropRow);
}

bool TEditControllerControlLinkCondition::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink();
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
    case ecaMoveByDrag:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaDragOut:
        Enabled = true;
        break;
    case ActionPickTrigger: {
        Enabled = !GetSelectedList().empty();
        for (const Bo_ns::TListObject& Entry : GetSelectedList())
            if (IndexOfObject(Entry.GetEditObject()) == 0)
                Enabled = false;
        break;
    }
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerControlLinkCondition::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    IControlLinkCondition* Condition = AsLinkCondition(Row);
    if (Condition == nullptr) {
        // The drop row shows its own text in the trigger column.
        const int32_t Index = Row != nullptr ? IndexOfObject(Row) : -1;
        return Column == 1 && Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    if (Column == 0)
        return ListCellText(*this, Row, Column);
    UnicodeString Property;
    Bo_ns::IVAQPropertyManager* Manager = PropertiesOf(Condition);
    if (Manager == nullptr || !ColumnProperty(Column, Property))
        return UnicodeString();
    return Manager->GetPropText(Property, nullptr, u"");
}

bool TEditControllerControlLinkCondition::CanPaste() {
    static const Bo_ns::TVAQClassID* const ConditionClass = FindPXClassID("TControlLinkCondition");
    return ClipboardHoldsClass(ConditionClass);
}

void TEditControllerControlLinkCondition::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
}

void TEditControllerControlLinkCondition::OnAddExecute(Platform::TCustomAction*) {
    if (FVector != nullptr && !BelowLimit(FVector, FLimit)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
        return;
    }
    if (!ExecuteAction(ecaAdd, nullptr))
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionPickTrigger);
    if (Parameters != nullptr && IsActionEnabled(ActionPickTrigger, Parameters))
        ExecuteAction(ActionPickTrigger, Parameters);
}

void TEditControllerControlLinkCondition::OnCellDblClick(int32_t Row, int32_t Column) {
    if (Column != 1 || Row <= 0)
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionPickTrigger);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"DropProperty", u"Trigger");
    if (IsActionEnabled(ActionPickTrigger, Parameters))
        ExecuteAction(ActionPickTrigger, Parameters);
}

bool TEditControllerControlLinkCondition::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                     bool& Handled, bool& UpdateView) {
    if (ActionID == ActionPickTrigger) {
        IControlLinkCondition* Condition = AsLinkCondition(GetFirstSelected());
        if (Condition != nullptr) {
            TVAQEditCtrlDragObject* Carrier = Parameters != nullptr ? Parameters : GetDragObject(ActionID);
            Carrier->SetParameter(u"DropProperty", u"Trigger");
            // Sent: the picker reads the parameters and the trigger while the application answers.
            SendToECApp(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, reinterpret_cast<WPARAM>(Carrier),
                        reinterpret_cast<LPARAM>(TriggerOf(Condition)));
            Handled = true;
            return true;
        }
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

bool TEditControllerControlLinkCondition::CreateNewElement(Bo_ns::IBlockObject*& Element,
                                                           TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    if (Parameters == nullptr)
        return true;
    // A logic id dropped on the drop row: the new condition takes it under the drop column's property.
    TCellDrop Drop(*this, *Parameters, Columns());
    if (Drop.DraggedLogicID() == nullptr)
        return true;
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    IControlLinkCondition* Condition = AsLinkCondition(Element);
    UnicodeString Property;
    if (Copy == nullptr || Condition == nullptr || !ColumnProperty(Parameters->DropColumn, Property))
        return true;
    Bo_ns::IVAQClass* Held = HeldValue(Condition, Property);
    if (Held != nullptr && dynamic_cast<ILogicID*>(Held) != nullptr)
        if (Bo_ns::IVAQPropertyManager* Manager = PropertiesOf(Condition))
            Manager->SetPropData(Property, Bo_ns::TVAQPropertyData(Copy.get()));
    return true;
}

void TEditControllerControlLinkCondition::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TCellDrop Drop(*this, *DragObject, DropColumnsFor(*DragObject, Columns()));
    // A condition of this list moved below the first one.
    Bo_ns::IBlockObject* Row = Drop.DraggedRow();
    const bool Moves = DragObject->SourceController == this && AsLinkCondition(Row) != nullptr && Row->GetID() != 0 &&
                       DragObject->DropRow >= 1;
    // Only logic ids are taken on a cell.
    const bool Takes = Drop.DraggedLogicID() != nullptr && Drop.CurrentLogicID() != nullptr && Drop.Accepted();
    bool OnDropRow = false;
    Bo_ns::TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (!Hits.empty())
        OnDropRow = IsObjectHidden(IndexOfObject(Hits[0].GetEditObject()));
    DragObject->Accepted = Moves || Takes || (OnDropRow && IsActionEnabled(ecaAdd));
}

bool TEditControllerControlLinkCondition::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    if (DragObject->SourceController == this) {
        Bo_ns::TObjectsList Rows;
        for (const Bo_ns::TListObject& Entry : DragObject->GetDragSrcObjs())
            Rows.push_back(Entry);
        return MoveObjects(DragObject->DropRow, Rows) > 0;
    }
    TCellDrop Drop(*this, *DragObject, DropColumnsFor(*DragObject, Columns()));
    auto* Target = Drop.Target() != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Drop.Target()) : nullptr;
    if (AsLinkCondition(Drop.Target()) == nullptr || Target == nullptr || Drop.DraggedLogicID() == nullptr)
        return false;
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    const UnicodeString Property = DragObject->GetParameter<UnicodeString>(u"DropProperty");
    // The value goes to the selection: a drop on a row outside a selection of at most one row selects that row.
    if (GetSelectedCount() <= 1 && !IsSelected(Target)) {
        // The drop runs under the GUI lock, whose end would bring back the selection from before it: the target is
        // selected with the lock let go, which is then taken again.
        int32_t Locks = 0;
        while (IsGUILocked()) {
            UnlockGUI();
            ++Locks;
        }
        ClearSelection();
        Select(Target);
        for (int32_t Each = 0; Each < Locks; ++Each)
            LockGUI();
    }
    if (Copy == nullptr)
        return false;
    return TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(this, Copy.get(), Property);
}

} // namespace Pxd_ns
