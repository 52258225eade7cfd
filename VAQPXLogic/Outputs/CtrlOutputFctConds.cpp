// The output-function condition controller.
#include "VAQPXLogic/Outputs/CtrlOutputFctConds.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Outputs/OutputsShared.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

constexpr uint32_t CondsDebugLog = 0x10000005;

constexpr TDropColumn ConditionColumns[] = {{1, u"Condition"}, {2, u"Source1"}, {3, u"Source1"}, {4, u"Pot1"},
                                            {5, u"Source2"},   {6, u"Source2"}, {7, u"Pot2"}};

// The condition controller's static action set.
const TECActionSet& ConditionActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd,        ecaCopy,    ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect,
                       ecaMoveByDrag, ecaDragOut, 100,      101,    102,       103,       104,
                       105,           106,        107,      109,    110,       111,       112,
                       113,           114,        115});
    return Set;
}

IOFCondition* AsCondition(Bo_ns::IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<IOFCondition*>(Row) : nullptr;
}

IOFCondition* AsCondition(Bo_ns::IBlockObject* Row) {
    return Row != nullptr ? dynamic_cast<IOFCondition*>(Row) : nullptr;
}

// The value object the condition holds under the property; null when it has none.
Bo_ns::IVAQClass* HeldValue(IOFCondition* Condition, std::u16string_view Property) {
    IPXObject* Object = Condition != nullptr ? Condition->AsPXObject() : nullptr;
    auto* Manager = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    Bo_ns::TVAQPropertyData Value;
    if (Manager == nullptr || Property.empty() || !Manager->GetPropData(Property, Value) ||
        Value.GetKind() != Bo_ns::pdkObject)
        return nullptr;
    return Value.AsObject();
}

template <class T>
T* HeldAs(IOFCondition* Condition, std::u16string_view Property) {
    Bo_ns::IVAQClass* Held = HeldValue(Condition, Property);
    return Held != nullptr ? dynamic_cast<T*>(Held) : nullptr;
}

int8_t LevelOf(IOFCondition* Condition, std::u16string_view Property) {
    IPXObject* Object = Condition->AsPXObject();
    auto* Manager = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    Bo_ns::TVAQPropertyData Value;
    return Manager != nullptr && Manager->GetPropData(Property, Value) ? Value.AsInt8() : int8_t(0);
}

// The level with its pot ("Off" for -101, "<n> dB", then the pot).
UnicodeString LevelText(IOFCondition* Condition, std::u16string_view Level, std::u16string_view Pot) {
    TPotID None(0u);
    TPotID* Held = HeldAs<TPotID>(Condition, Pot);
    return GetLevelText(Held != nullptr ? *Held : None, LevelOf(Condition, Level));
}

UnicodeString AudioText(IOFCondition* Condition, std::u16string_view Property) {
    IAudioID* ID = HeldAs<IAudioID>(Condition, Property);
    return ID != nullptr ? ID->GetText(false, true, false, false) : UnicodeString();
}

UnicodeString PhaseText(IOFCondition* Condition, std::u16string_view Property) {
    IAudioID* ID = HeldAs<IAudioID>(Condition, Property);
    return ID != nullptr && ID->GetPhase() ? UnicodeString(u"\u03C6") : UnicodeString();
}

UnicodeString LogicText(IOFCondition* Condition) {
    ILogicID* ID = HeldAs<ILogicID>(Condition, u"Condition");
    if (ID == nullptr)
        return UnicodeString();
    IPXObject* Object = Condition->AsPXObject();
    IBaseDevice* Own = Object != nullptr ? Object->GetDevice() : nullptr;
    return ID->GetText(ID->GetDevice() != Own, false, nullptr);
}

} // namespace

TEditControllerOutputFctConds::TEditControllerOutputFctConds(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= ConditionActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaSetProperty, 107, 109, 110, 111, 112, 113, 114, 115});
}

TEditControllerOutputFctConds::~TEditControllerOutputFctConds() {
    // No picker may keep pointing at the controller: the audio, logic and pot pickers let go of it.
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = this;
    for (LPARAM Picker : {1, 2, 3})
        SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), Picker);
}

std::span<const TDropColumn> TEditControllerOutputFctConds::Columns() {
    return ConditionColumns;
}

bool TEditControllerOutputFctConds::ColumnProperty(int32_t Column, UnicodeString& Property) {
    Property = TCellDrop::ColumnProperty(Columns(), Column);
    return !Property.empty();
}

bool TEditControllerOutputFctConds::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<IOFCondition*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerOutputFctConds::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    Bo_ns::IBlockObject* Parent = Context != nullptr ? Context->GetParent() : nullptr;
    auto* Function = Parent != nullptr ? dynamic_cast<IOutputFct*>(Parent) : nullptr;
    IPXObject* Object = Function != nullptr ? Function->AsPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr
            ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_OUTPUT_FCT_CONDITIONS", nullptr, 0, 0))
            : 0u;
    const bool Changed = Function != FOutputFct || Limit != FLimit;
    FOutputFct = Function;
    FLimit = Limit;
    if (Context == nullptr) {
        // The pickers no longer point at conditions that are gone.
        SendToECApp(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER, 0, 0);
        SendToECApp(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER, 0,
                    reinterpret_cast<LPARAM>(static_cast<IAudioID*>(GetEmptyAudioID())));
    }
    return Changed;
}

void TEditControllerOutputFctConds::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
    SetOption(ecoDropRow);
}

bool TEditControllerOutputFctConds::DefaultRowSelected() {
    Bo_ns::TObjectsList& Selected = GetSelectedList();
    for (const Bo_ns::TListObject& Entry : Selected)
        if (IndexOfObject(Entry.GetEditObject()) == 0)
            return true;
    return false;
}

bool TEditControllerOutputFctConds::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = FOutputFct != nullptr && BelowLimit(dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext()), FLimit);
        break;
    case ecaPaste:
        Enabled = FOutputFct != nullptr && BelowLimit(dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext()), FLimit) &&
                  SyncAppLink();
        break;
    case ecaCopy:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 110:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
        Enabled = !GetSelectedList().empty();
        break;
    // Cut as Remove: the default condition never leaves its list.
    case ecaCut:
    case ecaDelete:
    case ActionPickCondition:
    case 109:
        Enabled = !GetSelectedList().empty() && !DefaultRowSelected();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
        Enabled = true;
        break;
    case ecaMoveByDrag:
        Enabled = false;
        break;
    case ecaDragOut: {
        Enabled = false;
        if (DragObject != nullptr && DragObject->GetDragSrcObjs().size() == 1)
            Enabled = IndexOfObject(DragObject->GetDragSrcObjs()[0].GetEditObject()) > 0;
        break;
    }
    case ActionSetPhase: {
        Enabled = false;
        if (!GetSelectedList().empty() && DragObject != nullptr) {
            const UnicodeString Property = DragObject->GetParameter<UnicodeString>(u"AudioIDProp");
            IAudioID* ID = HeldAs<IAudioID>(AsCondition(GetFirstSelected()), Property);
            // A phase belongs to a source: an id that names none carries none.
            Enabled = ID != nullptr && ID->IsSet();
        }
        break;
    }
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerOutputFctConds::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column == 0)
        return ListCellText(*this, Row, Column);
    IOFCondition* Condition = AsCondition(Row);
    if (Condition == nullptr)
        return UnicodeString();
    switch (Column) {
    case 1:
        return IndexOfObject(Row) == 0 ? UnicodeString(u"(Default)") : LogicText(Condition);
    case 2:
        return AudioText(Condition, u"Source1");
    case 3:
        return PhaseText(Condition, u"Source1");
    case 4:
        return LevelText(Condition, u"Level1", u"Pot1");
    case 5:
        return AudioText(Condition, u"Source2");
    case 6:
        return PhaseText(Condition, u"Source2");
    case 7:
        return LevelText(Condition, u"Level2", u"Pot2");
    default:
        return UnicodeString();
    }
}

UnicodeString TEditControllerOutputFctConds::GetTypeCaption() {
    IPXObject* Object = FOutputFct != nullptr ? FOutputFct->AsPXObject() : nullptr;
    return Object != nullptr ? Object->GetDisplayName() : UnicodeString(u"(no context)");
}

bool TEditControllerOutputFctConds::CanPaste() {
    static const Bo_ns::TVAQClassID* const ConditionClass = FindPXClassID("TOFCondition");
    return ClipboardHoldsClass(ConditionClass);
}

void TEditControllerOutputFctConds::RegisterActions() {
    RegisterStandardEditActions(
        *this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); }, u"ECA_SRC");
    // The standard Add of a source list is "Add...": the logic source is picked right after it.
    if (Platform::TCustomAction* Add = FindAction(ecaAdd))
        Add->Caption = u"Add...";
    AddAction(ActionLevel1Off, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\"",
              [this](Platform::TCustomAction* Sender) { SetLevel1Off(Sender); });
    AddAction(ActionLevel2Off, u"ECA_LEVEL2OFF", u"Set Level2 to \"Off\"",
              [this](Platform::TCustomAction* Sender) { SetLevel2Off(Sender); });
    AddAction(ActionLevel1Zero, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\"",
              [this](Platform::TCustomAction* Sender) { SetLevel1Zero(Sender); });
    AddAction(ActionLevel2Zero, u"ECA_LEVEL2ZERO", u"Set Level2 to \"0dB\"",
              [this](Platform::TCustomAction* Sender) { SetLevel2Zero(Sender); });
}

void TEditControllerOutputFctConds::OnAddExecute(Platform::TCustomAction*) {
    if (!ExecuteAction(ecaAdd, nullptr))
        return;
    // On an empty list the new condition is the default one, whose logic source is never picked.
    Pick(ActionPickCondition, u"Condition");
}

void TEditControllerOutputFctConds::Pick(int32_t ActionID, const char16_t* Property) {
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionID);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"DropProperty", Property);
    if (IsActionEnabled(ActionID, Parameters))
        ExecuteAction(ActionID, Parameters);
}

void TEditControllerOutputFctConds::SetLevel(const char16_t* Property, int8_t Value) {
    TVAQEditControllerBase::SetProperty<int8_t>(this, Value, Property);
}

void TEditControllerOutputFctConds::SetLevel1Off(Platform::TCustomAction*) {
    SetLevel(u"Level1", LevelOff);
}

void TEditControllerOutputFctConds::SetLevel2Off(Platform::TCustomAction*) {
    SetLevel(u"Level2", LevelOff);
}

void TEditControllerOutputFctConds::SetLevel1Zero(Platform::TCustomAction*) {
    SetLevel(u"Level1", 0);
}

void TEditControllerOutputFctConds::SetLevel2Zero(Platform::TCustomAction*) {
    SetLevel(u"Level2", 0);
}

void TEditControllerOutputFctConds::OnCellDblClick(int32_t Row, int32_t Column) {
    switch (Column) {
    case 1:
        if (Row > 0)
            Pick(ActionPickCondition, u"Condition");
        break;
    case 2:
    case 3:
        Pick(ActionPickSource1, u"Source1");
        break;
    case 4:
        Pick(ActionPickPot1, u"Pot1");
        break;
    case 5:
    case 6:
        Pick(ActionPickSource2, u"Source2");
        break;
    case 7:
        Pick(ActionPickPot2, u"Pot2");
        break;
    default:
        break;
    }
}

bool TEditControllerOutputFctConds::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                               bool& UpdateView) {
    const char16_t* Property = nullptr;
    UINT Message = 0;
    switch (ActionID) {
    case ecaCut:
    case ecaDelete:
        // Run while the default condition is selected (by id, past the enabled state), they would leave the list
        // without it.
        if (DefaultRowSelected()) {
            Handled = true;
            return false;
        }
        break;
    case ActionPickCondition:
        Property = u"Condition";
        Message = Vaqapp::VAQ_WM_LINK_LOGIC_PICKER;
        break;
    case ActionPickSource1:
    case ActionPickSource2:
        Property = ActionID == ActionPickSource1 ? u"Source1" : u"Source2";
        Message = Vaqapp::VAQ_WM_LINK_AUDIO_PICKER;
        break;
    case ActionPickPot1:
    case ActionPickPot2:
        Property = ActionID == ActionPickPot1 ? u"Pot1" : u"Pot2";
        Message = Vaqapp::VAQ_WM_LINK_POT_PICKER;
        break;
    case ActionSetPhase: {
        if (Parameters == nullptr)
            break;
        const UnicodeString Name = Parameters->GetParameter<UnicodeString>(u"AudioIDProp");
        const bool Phase = Parameters->GetParameter<bool>(u"Phase");
        // The list may change while ids are set: walk a copy.
        Bo_ns::TObjectsList Dragged;
        for (const Bo_ns::TListObject& Entry : Parameters->GetDragSrcObjs())
            Dragged.push_back(Entry);
        for (const Bo_ns::TListObject& Entry : Dragged) {
            IOFCondition* Condition = AsCondition(ToBlockObject(&Entry));
            if (Condition == nullptr)
                continue;
            Handled = true;
            UpdateView = true;
            if (IAudioID* ID = HeldAs<IAudioID>(Condition, Name))
                ID->SetPhase(Phase);
        }
        if (Handled)
            return true;
        break;
    }
    case 109:
    case 110:
    case 111:
    case 114:
    case 115: {
        // Offered with a selection, but nothing of this list answers to them.
        const size_t Bit = static_cast<size_t>(ActionID - 109);
        if ((FUnhandledLogged & (1u << Bit)) == 0) {
            FUnhandledLogged |= 1u << Bit;
            VAQLog(CondsDebugLog, u"OF conditions: action %d is not handled", ActionID);
        }
        break;
    }
    default:
        break;
    }
    if (Property != nullptr) {
        IOFCondition* Condition = AsCondition(GetFirstSelected());
        if (Condition != nullptr) {
            TVAQEditCtrlDragObject* Carrier = Parameters != nullptr ? Parameters : GetDragObject(ActionID);
            Carrier->SetParameter(u"DropProperty", Property);
            LPARAM Current = 0;
            if (Message == Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)
                Current = reinterpret_cast<LPARAM>(HeldAs<ILogicID>(Condition, Property));
            else if (Message == Vaqapp::VAQ_WM_LINK_AUDIO_PICKER)
                Current = reinterpret_cast<LPARAM>(HeldAs<IAudioID>(Condition, Property));
            else if (IPotID* Pot = HeldAs<IPotID>(Condition, Property); Pot != nullptr && Pot->IsSet())
                Current = reinterpret_cast<LPARAM>(Pot);
            // Sent: the picker reads the parameters and the value while the application answers.
            SendToECApp(Message, reinterpret_cast<WPARAM>(Carrier), Current);
            Handled = true;
            return true;
        }
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

bool TEditControllerOutputFctConds::CreateNewElement(Bo_ns::IBlockObject*& Element,
                                                     TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    GiveLastItsOwnID(dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext()));
    if (Parameters == nullptr)
        return true;
    // A value dropped on the drop row: the new condition takes it under the drop column's property, as part of the
    // Add.
    TCellDrop Drop(*this, *Parameters, Columns());
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    IOFCondition* Condition = AsCondition(Element);
    UnicodeString Property;
    if (Copy == nullptr || Condition == nullptr || !ColumnProperty(Parameters->DropColumn, Property))
        return true;
    Bo_ns::IVAQClass* Held = HeldValue(Condition, Property);
    const bool Fits = Held != nullptr && ((Drop.DraggedAudioID() != nullptr && dynamic_cast<IAudioID*>(Held)) ||
                                          (Drop.DraggedLogicID() != nullptr && dynamic_cast<ILogicID*>(Held)) ||
                                          (Drop.DraggedPotID() != nullptr && dynamic_cast<IPotID*>(Held)));
    if (Fits)
        if (auto* Manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Condition->AsPXObject()))
            Manager->SetPropData(Property, Bo_ns::TVAQPropertyData(Copy.get()));
    return true;
}

void TEditControllerOutputFctConds::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TCellDrop Drop(*this, *DragObject, Columns());
    // A condition of this list moved below the default one.
    Bo_ns::IBlockObject* Row = Drop.DraggedRow();
    const bool Moves = DragObject->SourceController == this && AsCondition(Row) != nullptr && Row->GetID() != 0 &&
                       DragObject->DropRow >= 1;
    // A value dropped on the drop row adds a condition with it.
    bool OnDropRow = false;
    Bo_ns::TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (!Hits.empty())
        OnDropRow = IsObjectHidden(IndexOfObject(Hits[0].GetEditObject()));
    else
        OnDropRow = IsObjectHidden(DragObject->DropRow);
    DragObject->Accepted = Moves || Drop.Accepted() || (OnDropRow && IsActionEnabled(ecaAdd));
}

bool TEditControllerOutputFctConds::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    if (DragObject->SourceController == this) {
        Bo_ns::TObjectsList Rows;
        for (const Bo_ns::TListObject& Entry : DragObject->GetDragSrcObjs())
            Rows.push_back(Entry);
        return MoveObjects(DragObject->DropRow, Rows) > 0;
    }
    TCellDrop Drop(*this, *DragObject, Columns());
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    auto* Target = Drop.Target() != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Drop.Target()) : nullptr;
    if (AsCondition(Drop.Target()) == nullptr || Target == nullptr)
        return false;
    const UnicodeString Property = DragObject->GetParameter<UnicodeString>(u"DropProperty");
    // The value goes to the selection: a drop on a row outside a selection of at most one row selects that row (with
    // nothing selected the value would go nowhere).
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

int32_t TEditControllerOutputFctConds::PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                                                    std::vector<Bo_ns::IVAQEditObject*>& Pasted) {
    const int32_t Count = TEditControllerPXBOBase::PasteObjects(Objects, Cut, Pasted);
    GiveLastItsOwnID(dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext()));
    return Count;
}

} // namespace Pxd_ns
