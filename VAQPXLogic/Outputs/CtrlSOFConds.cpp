// The controller of the conditional sources of a super-output-function input.
#include "VAQPXLogic/Outputs/CtrlSOFConds.h"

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
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Outputs/OutputsShared.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

constexpr TDropColumn SourceColumns[] = {{1, u"ConditionID"}, {2, u"SourceID"}, {3, u"SourceID"}, {4, u"PotID"}};

const TECActionSet& SourceActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey,
                                                   ecaMultiSelect, ecaMoveByDrag, ecaDragOut, 100, 101, 102, 103, 104});
    return Set;
}

template <class From>
ISOFSource* AsSource(From* Row) {
    return Row != nullptr ? dynamic_cast<ISOFSource*>(Row) : nullptr;
}

// The value object the source holds under the property; null when it has none.
Bo_ns::IVAQClass* HeldValue(ISOFSource* Source, std::u16string_view Property) {
    IPXObject* Object = Source != nullptr ? Source->AsPXObject() : nullptr;
    auto* Manager = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    Bo_ns::TVAQPropertyData Value;
    if (Manager == nullptr || Property.empty() || !Manager->GetPropData(Property, Value) ||
        Value.GetKind() != Bo_ns::pdkObject)
        return nullptr;
    return Value.AsObject();
}

template <class T>
T* HeldAs(ISOFSource* Source, std::u16string_view Property) {
    Bo_ns::IVAQClass* Held = HeldValue(Source, Property);
    return Held != nullptr ? dynamic_cast<T*>(Held) : nullptr;
}

UnicodeString ConditionText(ISOFSource* Source) {
    ILogicID* ID = HeldAs<ILogicID>(Source, u"ConditionID");
    if (ID == nullptr)
        return UnicodeString();
    IPXObject* Object = Source->AsPXObject();
    IBaseDevice* Own = Object != nullptr ? Object->GetDevice() : nullptr;
    return ID->GetText(ID->GetDevice() != Own, false, nullptr);
}

} // namespace

TEditControllerSOFConds::TEditControllerSOFConds(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SourceActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaSetProperty, ActionSetPhase});
}

TEditControllerSOFConds::~TEditControllerSOFConds() {
    // No picker may keep pointing at the controller: the audio, logic and pot pickers let go of it.
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = this;
    for (LPARAM Picker : {1, 2, 3})
        SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), Picker);
}

std::span<const TDropColumn> TEditControllerSOFConds::Columns() {
    return SourceColumns;
}

bool TEditControllerSOFConds::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Input = Context != nullptr ? dynamic_cast<ISOFSources*>(Context) : nullptr;
    // The input sits in the function's input list, below the function.
    Bo_ns::IBlockObject* Inputs = Input != nullptr ? Context->GetParent() : nullptr;
    Bo_ns::IBlockObject* Owner = Inputs != nullptr ? Inputs->GetParent() : nullptr;
    auto* Function = Owner != nullptr ? dynamic_cast<ISuperOutputFct*>(Owner) : nullptr;
    IPXObject* Object = Function != nullptr ? Function->AsPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_SOF_CONDITIONS", nullptr, 0, 0)) : 0u;
    const bool Changed = Input != FInput || Limit != FLimit;
    FInput = Input;
    FLimit = Limit;
    return Changed;
}

void TEditControllerSOFConds::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
    SetOption(ecoDropRow);
}

bool TEditControllerSOFConds::DefaultSelected() {
    for (const Bo_ns::TListObject& Entry : GetSelectedList()) {
        Bo_ns::IVAQEditObject* Row = Entry.GetEditObject();
        Bo_ns::IBlockObject* Block = ToBlockObject(&Entry);
        if (IndexOfObject(Row) == 0 || (Block != nullptr && Block->GetID() == 0))
            return true;
    }
    return false;
}

bool TEditControllerSOFConds::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    auto* Vector = FInput != nullptr ? FInput->AsBOBaseVector() : nullptr;
    const size_t Selected = GetSelectedList().size();
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(Vector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(Vector, FLimit) && SyncAppLink();
        break;
    case ecaCopy:
    case ActionLevelOff:
    case ActionLevelZero:
        Enabled = Selected > 0;
        break;
    // Cut as Remove: the default source never leaves its input.
    case ecaCut:
    case ecaDelete:
        Enabled = Selected > 0 && !DefaultSelected();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
        Enabled = true;
        break;
    case ecaMoveByDrag:
        Enabled = false;
        break;
    case ecaDragOut:
        Enabled = DragObject != nullptr && DragObject->GetDragSrcObjs().size() == 1 &&
                  IndexOfObject(DragObject->GetDragSrcObjs()[0].GetEditObject()) > 0;
        break;
    case ActionPickCondition:
        Enabled = Selected == 1 && IndexOfObject(GetFirstSelected()) > 0;
        break;
    case ActionPickSource:
    case ActionPickPot:
    case ActionSetPhase:
        Enabled = Selected == 1;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerSOFConds::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    Own = nullptr;
    if (AsSource(Object) == nullptr)
        return false;
    return TEditControllerPXBOBase::IsOwnObject(Object, Own);
}

UnicodeString TEditControllerSOFConds::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    ISOFSource* Source = AsSource(Row);
    if (Source == nullptr) {
        // The drop row shows its own text in the source column.
        const int32_t Index = Row != nullptr ? IndexOfObject(Row) : -1;
        return Column == 2 && Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    switch (Column) {
    case 0:
        return ListCellText(*this, Row, Column);
    case 1:
        return IndexOfObject(Row) == 0 ? UnicodeString(u"(Default)") : ConditionText(Source);
    case 2: {
        IAudioID* ID = HeldAs<IAudioID>(Source, u"SourceID");
        return ID != nullptr ? ID->GetText(false, true, false, false) : UnicodeString();
    }
    case 3: {
        IAudioID* ID = HeldAs<IAudioID>(Source, u"SourceID");
        return ID != nullptr && ID->GetPhase() ? UnicodeString(u"\u03C6") : UnicodeString();
    }
    case 4:
        return Source->GetLevelText();
    default:
        return UnicodeString();
    }
}

UnicodeString TEditControllerSOFConds::GetTypeCaption() {
    auto* Input = FInput != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(FInput) : nullptr;
    return Input != nullptr ? Input->GetLabel() : UnicodeString(u"(no context)");
}

bool TEditControllerSOFConds::CanPaste() {
    static const Bo_ns::TVAQClassID* const SourceClass = FindPXClassID("TSOFSource");
    return ClipboardHoldsClass(SourceClass);
}

void TEditControllerSOFConds::RegisterActions() {
    RegisterStandardEditActions(
        *this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); }, u"ECA_SRC");
    // The standard Add of a source list is "Add...": the condition is picked right after it.
    if (Platform::TCustomAction* Add = FindAction(ecaAdd))
        Add->Caption = u"Add...";
    AddAction(ActionLevelOff, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\"",
              [this](Platform::TCustomAction* Sender) { SetLevelOff(Sender); });
    AddAction(ActionLevelZero, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\"",
              [this](Platform::TCustomAction* Sender) { SetLevelZero(Sender); });
}

void TEditControllerSOFConds::OnAddExecute(Platform::TCustomAction*) {
    if (!ExecuteAction(ecaAdd, nullptr))
        return;
    // On an empty input the new source is the default one, which has no condition to pick.
    Pick(ActionPickCondition, u"ConditionID");
}

void TEditControllerSOFConds::Pick(int32_t ActionID, const char16_t* Property) {
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionID);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"DropProperty", Property);
    if (IsActionEnabled(ActionID, Parameters))
        ExecuteAction(ActionID, Parameters);
}

void TEditControllerSOFConds::SetLevelOff(Platform::TCustomAction*) {
    TVAQEditControllerBase::SetProperty<int8_t>(this, LevelOff, u"Level");
}

void TEditControllerSOFConds::SetLevelZero(Platform::TCustomAction*) {
    TVAQEditControllerBase::SetProperty<int8_t>(this, int8_t(0), u"Level");
}

void TEditControllerSOFConds::OnCellDblClick(int32_t, int32_t Column) {
    switch (Column) {
    case 0:
    case 1:
        Pick(ActionPickCondition, u"ConditionID");
        break;
    case 2:
    case 3:
        Pick(ActionPickSource, u"SourceID");
        break;
    case 4:
        Pick(ActionPickPot, u"PotID");
        break;
    default:
        break;
    }
}

bool TEditControllerSOFConds::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                         bool& UpdateView) {
    ISOFSource* Source = AsSource(GetFirstSelected());
    switch (ActionID) {
    case ecaCut:
    case ecaDelete:
        // Run by id past the enabled state, they would leave the input without its default source.
        if (DefaultSelected()) {
            Handled = true;
            return false;
        }
        break;
    case ActionPickCondition:
    case ActionPickSource:
    case ActionPickPot: {
        if (Source == nullptr)
            break;
        const char16_t* Property = ActionID == ActionPickCondition ? u"ConditionID"
                                   : ActionID == ActionPickSource  ? u"SourceID"
                                                                   : u"PotID";
        TVAQEditCtrlDragObject* Carrier = Parameters != nullptr ? Parameters : GetDragObject(ActionID);
        Carrier->SetParameter(u"DropProperty", Property);
        UINT Message = Vaqapp::VAQ_WM_LINK_POT_PICKER;
        LPARAM Current = 0;
        if (ActionID == ActionPickCondition) {
            Message = Vaqapp::VAQ_WM_LINK_LOGIC_PICKER;
            Current = reinterpret_cast<LPARAM>(HeldAs<ILogicID>(Source, Property));
        } else if (ActionID == ActionPickSource) {
            Message = Vaqapp::VAQ_WM_LINK_AUDIO_PICKER;
            Current = reinterpret_cast<LPARAM>(HeldAs<IAudioID>(Source, Property));
        } else if (IPotID* Pot = HeldAs<IPotID>(Source, Property); Pot != nullptr && Pot->IsSet()) {
            Current = reinterpret_cast<LPARAM>(Pot);
        }
        // Sent: the picker reads the parameters and the value while the application answers.
        SendToECApp(Message, reinterpret_cast<WPARAM>(Carrier), Current);
        Handled = true;
        return true;
    }
    case ActionSetPhase: {
        if (Source == nullptr)
            break;
        const UnicodeString Name =
            Parameters != nullptr ? Parameters->GetParameter<UnicodeString>(u"AudioIDProp") : UnicodeString();
        // Without "Phase" the flag is set.
        const bool Phase =
            Parameters == nullptr || !Parameters->HasProperty(u"Phase") || Parameters->GetParameter<bool>(u"Phase");
        if (IAudioID* ID = HeldAs<IAudioID>(Source, Name)) {
            ID->SetPhase(Phase);
            UpdateView = true;
        }
        Handled = true;
        return true;
    }
    default:
        break;
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

bool TEditControllerSOFConds::CreateNewElement(Bo_ns::IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    GiveLastItsOwnID(FInput != nullptr ? FInput->AsBOBaseVector() : nullptr);
    if (Parameters == nullptr)
        return true;
    // A value dropped on the drop row: the new source takes it under the property of its kind, as part of the Add.
    TCellDrop Drop(*this, *Parameters, Columns());
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.CopyValue();
    ISOFSource* Source = AsSource(Element);
    if (Copy == nullptr || Source == nullptr)
        return true;
    const char16_t* Property = Drop.DraggedAudioID() != nullptr   ? u"SourceID"
                               : Drop.DraggedLogicID() != nullptr ? u"ConditionID"
                                                                  : u"PotID";
    if (auto* Manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Source->AsPXObject()))
        Manager->SetPropData(Property, Bo_ns::TVAQPropertyData(Copy.get()));
    return true;
}

void TEditControllerSOFConds::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TCellDrop Drop(*this, *DragObject, Columns());
    // A source of this list moved below the default one.
    Bo_ns::IBlockObject* Row = Drop.DraggedRow();
    const bool Moves = DragObject->SourceController == this && AsSource(Row) != nullptr && Row->GetID() != 0 &&
                       DragObject->DropRow >= 1;
    // A value dropped on the drop row adds a source with it.
    bool OnDropRow = false;
    Bo_ns::TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (!Hits.empty())
        OnDropRow = IsObjectHidden(IndexOfObject(Hits[0].GetEditObject()));
    else
        OnDropRow = IsObjectHidden(DragObject->DropRow);
    DragObject->Accepted = Moves || Drop.Accepted() || (OnDropRow && IsActionEnabled(ecaAdd));
}

bool TEditControllerSOFConds::DropObjects(TVAQEditCtrlDragObject* DragObject) {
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
    if (AsSource(Drop.Target()) == nullptr || Target == nullptr)
        return false;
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

int32_t TEditControllerSOFConds::PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                                              std::vector<Bo_ns::IVAQEditObject*>& Pasted) {
    const int32_t Count = TEditControllerPXBOBase::PasteObjects(Objects, Cut, Pasted);
    GiveLastItsOwnID(FInput != nullptr ? FInput->AsBOBaseVector() : nullptr);
    return Count;
}

} // namespace Pxd_ns
