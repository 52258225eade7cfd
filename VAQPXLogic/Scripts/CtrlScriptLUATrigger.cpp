// The trigger table controller of a Lua script: its texts, the logic-source window linked to an entry, and the drop
// of a logic id onto an entry.
#include "VAQPXLogic/Scripts/CtrlScriptLUATrigger.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <iterator>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;

namespace {

constexpr TDropColumn TriggerColumns[] = {{2, u"LogicID"}};

IPXObject* EntryOf(IVAQEditObject* Row) {
    if (Row == nullptr || dynamic_cast<ILUAScriptTrigger*>(Row) == nullptr)
        return nullptr;
    return dynamic_cast<IPXObject*>(Row);
}

UnicodeString TextOf(IPXObject* Entry, std::u16string_view Property) {
    Bo_ns::IVAQPropertyManager* Manager = Entry->AsPropertyManager();
    return Manager != nullptr ? Manager->GetPropText(Property, nullptr, UnicodeString()) : UnicodeString();
}

ILogicID* LogicIDOf(IPXObject* Entry) {
    Bo_ns::IVAQPropertyManager* Manager = Entry != nullptr ? Entry->AsPropertyManager() : nullptr;
    Bo_ns::TVAQPropertyData Value;
    if (Manager == nullptr || !Manager->GetPropData(u"LogicID", Value) || Value.GetKind() != Bo_ns::pdkObject ||
        Value.AsObject() == nullptr)
        return nullptr;
    return dynamic_cast<ILogicID*>(Value.AsObject());
}

} // namespace

TEditControllerScriptLUATrigger::TEditControllerScriptLUATrigger(IVAQEC_Container* Container,
                                                                 TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ActionPickLogicID, 101});
    // The logic-id write is one undo step.
    SetActionSet(UndoActions(), {ecaSetProperty, 101});
}

TEditControllerScriptLUATrigger::~TEditControllerScriptLUATrigger() {
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = this;
    SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 2);
}

std::span<const TDropColumn> TEditControllerScriptLUATrigger::Columns() {
    return TriggerColumns;
}

bool TEditControllerScriptLUATrigger::ColumnProperty(int32_t Column, UnicodeString& Property) {
    Property = TCellDrop::ColumnProperty(Columns(), Column);
    return !Property.empty();
}

bool TEditControllerScriptLUATrigger::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == ActionPickLogicID || ActionID == 101)
        return !GetSelectedList().empty();
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TEditControllerScriptLUATrigger::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IPXObject* Entry = EntryOf(Row);
    if (Entry == nullptr)
        return {};
    switch (Column) {
    case 0:
        return UnicodeString::FromUtf8(std::to_string(IndexOfObject(Row) + 1));
    case 1: {
        UnicodeString Text = TextOf(Entry, u"comment");
        if (Text.empty())
            Text = TextOf(Entry, u"function");
        return Text.empty() ? UnicodeString(u"(unknown function)") : Text;
    }
    case 2: {
        ILogicID* ID = LogicIDOf(Entry);
        return ID != nullptr ? ID->GetText(ID->GetDevice() != Entry->GetDevice(), false, nullptr) : UnicodeString();
    }
    default:
        return {};
    }
}

void TEditControllerScriptLUATrigger::OnCellDblClick(int32_t, int32_t Column) {
    if (Column != 2)
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionPickLogicID);
    Parameters->SetParameter(u"DropProperty", UnicodeString(u"LogicID"));
    if (IsActionEnabled(ActionPickLogicID))
        ExecuteAction(ActionPickLogicID, Parameters);
}

bool TEditControllerScriptLUATrigger::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Triggers = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    const bool Changed = Triggers != FTriggers;
    FTriggers = Triggers;
    if (Context == nullptr)
        SendToECApp(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER, 0, 0);
    return Changed;
}

void TEditControllerScriptLUATrigger::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                                     uint16_t Level) {
    if (FTriggers == nullptr || Parent != nullptr || Level != 0)
        return;
    for (uint32_t Index = 0; Index < FTriggers->Size(); ++Index)
        if (auto* Entry = dynamic_cast<IVAQEditObject*>(FTriggers->GetByIndex(Index)))
            List.push_back(Bo_ns::TListObject(Entry, Index));
}

bool TEditControllerScriptLUATrigger::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                                 bool& UpdateView) {
    if (ActionID != ActionPickLogicID)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    IPXObject* Entry = EntryOf(GetFirstSelected());
    if (Entry == nullptr)
        return false;
    if (Parameters != nullptr)
        Parameters->SetParameter(u"DropProperty", UnicodeString(u"LogicID"));
    SendToECApp(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, reinterpret_cast<WPARAM>(Parameters),
                reinterpret_cast<LPARAM>(LogicIDOf(Entry)));
    Handled = true;
    return true;
}

void TEditControllerScriptLUATrigger::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TCellDrop Drop(*this, *DragObject, Columns());
    // Only a single logic id onto an entry's logic id (the column, or the picker's assignment).
    DragObject->Accepted =
        Drop.DraggedLogicID() != nullptr && EntryOf(dynamic_cast<IVAQEditObject*>(Drop.Target())) && Drop.Accepted();
}

bool TEditControllerScriptLUATrigger::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    TCellDrop Drop(*this, *DragObject, Columns());
    auto* Target = Drop.Target() != nullptr ? dynamic_cast<IVAQEditObject*>(Drop.Target()) : nullptr;
    if (EntryOf(Target) == nullptr || Drop.DraggedLogicID() == nullptr || !Drop.Accepted())
        return false;
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    const UnicodeString Property = DragObject->GetParameter<UnicodeString>(u"DropProperty");
    if (GetSelectedCount() <= 1 && !IsSelected(Target)) {
        // The drop runs under the GUI lock, whose end would bring back the selection from before it.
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
    if (Copy == nullptr || Property.empty())
        return false;
    return TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(this, Copy.get(), Property);
}

} // namespace Pxd_ns
