// The logic-function sources controller.
#include "VAQPXLogic/Logic/CtrlLogicFctSrc.h"

#include "Platform/Format.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& LogicFctSrcActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey,
                                                   ecaMultiSelect, TEditControllerLogicFctSrc::ecaSourceSelect});
    return Set;
}

// The picker kind of the logic sources in the unlink message.
constexpr LPARAM LogicPickerKind = 2;

} // namespace

TEditControllerLogicFctSrc::TEditControllerLogicFctSrc(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBlockValue(Container, Init) {
    EnabledActions() |= LogicFctSrcActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerLogicFctSrc::~TEditControllerLogicFctSrc() {
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = static_cast<IVAQEditController*>(this);
    SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), LogicPickerKind);
    FreePlaceholderLogicID(FPlaceholder);
    for (std::unique_ptr<TLogicID>& Retired : FRetiredPlaceholders)
        FreePlaceholderLogicID(Retired);
}

void* TEditControllerLogicFctSrc::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQLogicTreeDest::InterfaceID))
        return static_cast<IVAQLogicTreeDest*>(this);
    return TVAQEditControllerBlockValue::GetInterface(InterfaceID);
}

// ---- context

Bo_ns::IBlockObject* TEditControllerLogicFctSrc::ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) {
    auto* Function = dynamic_cast<ILogicFct*>(Selected);
    Handled = Function != nullptr;
    if (Function == nullptr)
        return Selected;
    Bo_ns::IBVBaseVector* Sources = Function->GetSources();
    return Sources != nullptr ? Sources->GetBlockObjectIntf2() : nullptr;
}

bool TEditControllerLogicFctSrc::GetContextFromMaster(TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) {
    if (Master != nullptr && Master->GetSelectedList().size() != 1) {
        Out = nullptr;
        return true;
    }
    return TVAQEditControllerBlockValue::GetContextFromMaster(Master, Out);
}

bool TEditControllerLogicFctSrc::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Function = Context != nullptr ? dynamic_cast<ILogicFct*>(Context->GetParent()) : nullptr;
    IPXObject* Object = Function != nullptr ? Function->AsPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr ? uint32_t(Object->GetConst(u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", nullptr, 0, 0)) : 0;
    const bool Changed = Function != FLogicFct || Limit != FLimit;
    FLogicFct = Function;
    FLimit = Limit;
    return Changed;
}

void TEditControllerLogicFctSrc::BindUndoManager() {
    FProjectUndo = nullptr;
    for (Bo_ns::IBlockObject* Up = GetContext(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Object = dynamic_cast<TPXObject*>(Up)) {
            FProjectUndo = Object->GetUndoManager();
            return;
        }
        if (auto* Vector = dynamic_cast<IPXObjectVec*>(Up)) {
            FProjectUndo = Vector->GetUndoManager();
            return;
        }
    }
}

Bo_ns::IUndoManager* TEditControllerLogicFctSrc::GetUndoManager() {
    return FProjectUndo != nullptr ? FProjectUndo : TVAQEditControllerBlockValue::GetUndoManager();
}

void TEditControllerLogicFctSrc::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                       TVAQEditCtrlDragObject* Parameters) {
    TVAQEditControllerBlockValue::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
    if (Sender == nullptr || Sender != GetRmtEC() || ActionID != ecaDelete || State != eatActionEnter ||
        FLogicFct == nullptr)
        return;
    auto* Function = dynamic_cast<Bo_ns::IBlockObject*>(FLogicFct->AsPXObject());
    for (const Bo_ns::TListObject& Entry : Sender->GetSelectedList())
        if (ToBlockObject(&Entry) == Function) {
            DropReferencesBelow(Function);
            return;
        }
}

void TEditControllerLogicFctSrc::DoInitOptions() {
    SetOption(ecoDropRow);
}

// ---- texts

UnicodeString TEditControllerLogicFctSrc::GetTypeCaption() {
    if (FLogicFct == nullptr)
        return TVAQEditControllerBlockValue::GetTypeCaption();
    return FLogicFct->AsPXObject()->GetDisplayName();
}

UnicodeString TEditControllerLogicFctSrc::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* Source = dynamic_cast<TLogicID*>(Row);
    if (Source == nullptr) {
        const int32_t Index = Row != nullptr ? IndexOfObject(Row) : -1;
        return Column == 2 && Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    switch (Column) {
    case 0: {
        // The rows are the values in their order.
        const int32_t Index = IndexOfObject(Row);
        return Index < 0 ? UnicodeString() : Platform::Format(u"%d", Index + 1);
    }
    case 2: {
        IBaseDevice* Own = FLogicFct != nullptr ? FLogicFct->AsPXObject()->GetDevice() : nullptr;
        const bool OtherDevice = FLogicFct != nullptr && Source->GetDevice() != Own;
        return Source->GetText(OtherDevice, false, nullptr);
    }
    default:
        return UnicodeString();
    }
}

int32_t TEditControllerLogicFctSrc::GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    static constexpr int32_t Images[4] = {3, 0, 1, 2};
    auto* Source = dynamic_cast<TLogicID*>(Row);
    if (Source == nullptr || Column != 1)
        return -1;
    return Images[(Source->GetValue() >> 22) & 3];
}

// ---- actions

uint32_t TEditControllerLogicFctSrc::GetDeviceTotal() {
    IBaseDevice* Device = FLogicFct != nullptr ? FLogicFct->AsPXObject()->GetDevice() : nullptr;
    ILogic* Logic = Device != nullptr ? Device->GetDeviceLogic() : nullptr;
    return Logic != nullptr ? Logic->CountLogicFctSources() : 0;
}

bool TEditControllerLogicFctSrc::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = FLogicFct != nullptr && GetDeviceTotal() < FLimit;
        break;
    case ecaPaste:
        Enabled = FLogicFct != nullptr && GetDeviceTotal() < FLimit && SyncAppLink();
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
    case ecaSourceSelect:
        Enabled = FLogicFct != nullptr && (!GetSelectedList().empty() || GetDeviceTotal() < FLimit);
        break;
    default:
        return TVAQEditControllerBlockValue::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerLogicFctSrc::CanPaste() {
    static const Bo_ns::TVAQClassID* const LogicIDClass = FindPXClassID("TLogicID");
    return ClipboardHoldsClass(LogicIDClass);
}

void TEditControllerLogicFctSrc::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    AddAction(ecaSourceSelect, u"ECA_SOURCESELECT", u"Add/Edit...",
              [this](Platform::TCustomAction* Sender) { OnSourceSelect(Sender); });
    AddAction(ecaDelete, u"ECA_SRCDEL", u"Remove",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(0, u"ECA_SRCDUMMMY", u"-");
    AddAction(ecaCut, u"ECA_SRCCUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_SRCCOPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_SRCPASTE", u"Paste", Run, ShortCutPaste);
}

void TEditControllerLogicFctSrc::OnCellDblClick(int32_t, int32_t) {
    if (IsActionEnabled(ecaSourceSelect))
        OnSourceSelect(nullptr);
}

TLogicID* TEditControllerLogicFctSrc::SourceAt(int32_t Row) {
    Bo_ns::IBVBaseVector* Vector = GetEditedVector();
    if (Vector == nullptr || Row < 0 || uint32_t(Row) >= Vector->Size())
        return nullptr;
    return dynamic_cast<TLogicID*>(Vector->GetValueAt(uint32_t(Row)));
}

void TEditControllerLogicFctSrc::OnSourceSelect(Platform::TCustomAction*) {
    Bo_ns::IBlockObject* Context = GetContext();
    FLogicFct = Context != nullptr ? dynamic_cast<ILogicFct*>(Context->GetParent()) : nullptr;
    if (FLogicFct == nullptr)
        return;
    TLogicID* Edited = SourceAt(GetSelectedIndex());
    if (Edited == nullptr)
        Edited = GetPlaceholderLogicID();
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaSourceSelect);
    // The picker reads a controller's destination as the logic-id interface.
    SendToECApp(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, reinterpret_cast<WPARAM>(Parameters),
                reinterpret_cast<LPARAM>(static_cast<ILogicID*>(Edited)));
}

TLogicID* TEditControllerLogicFctSrc::GetPlaceholderLogicID() {
    if (FLogicFct == nullptr)
        return nullptr;
    auto* Function = dynamic_cast<Bo_ns::IBlockObject*>(FLogicFct->AsPXObject());
    // A placeholder belongs to the function it was made for; one made for an earlier function stays alive, unused,
    // as long as the controller: the logic picker may still hold it as its destination.
    if (FPlaceholder && FPlaceholder->GetParent() != Function)
        FRetiredPlaceholders.push_back(std::move(FPlaceholder));
    if (!FPlaceholder)
        FPlaceholder = std::make_unique<TLogicID>(Function, nullptr, UnicodeString(), PlaceholderLogicIDFlags);
    return FPlaceholder.get();
}

ILogicID* TEditControllerLogicFctSrc::GetLogicIDDest() {
    if (TLogicID* First = SourceAt(0); First != nullptr && FLogicFct != nullptr)
        return First;
    return GetPlaceholderLogicID();
}

void TEditControllerLogicFctSrc::DoAfterUndoStep(int32_t, TVAQEditCtrlDragObject* Parameters) {
    SendToECApp(VAQ_WM_EC_ACTION_DONE, WPARAM(static_cast<IVAQEditController*>(this)), LPARAM(Parameters));
}

// ---- drops

TLogicID* TEditControllerLogicFctSrc::DraggedLogicID(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1)
        return nullptr;
    Bo_ns::IVAQEditObject* Carried = DragObject->GetDragSrcObjs()[0].GetEditObject();
    if (Carried == nullptr)
        return nullptr;
    // A value dragged from a list is taken only while that list still holds it (compared by address, never
    // touched); the value the logic-sources window puts into a picker's drag object is that window's.
    auto* From = dynamic_cast<TVAQEditControllerBlockValue*>(DragObject->SourceController);
    const bool Picked =
        DragObject->ActionID == ecaSourceSelect && dynamic_cast<TEditControllerLogicFctSrc*>(From) != nullptr;
    if (From != nullptr && !Picked && From->IndexOfValue(Carried) < 0)
        return nullptr;
    return dynamic_cast<TLogicID*>(Carried);
}

void TEditControllerLogicFctSrc::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->Accepted = false;
    TLogicID* Dragged = DraggedLogicID(DragObject);
    TLogicID* Target = SourceAt(DragObject->DropRow);
    bool Allowed;
    if (Target != nullptr) {
        // Replacing a source: never by a drag that started in this very view (one of its own rows).
        TVisualizerBase* Visualizer = GetVisualizer();
        TVAQViewControl* OwnView = Visualizer != nullptr ? Visualizer->GetViewControl() : nullptr;
        const bool FromOwnView = (DragObject->Control != nullptr && DragObject->Control == OwnView) ||
                                 (DragObject->SourceController == this && IndexOfValue(Dragged) >= 0);
        Allowed = !FromOwnView;
    } else {
        Target = GetPlaceholderLogicID();
        Allowed = IsActionEnabled(ecaAdd);
    }
    DragObject->Accepted = Allowed && Target != nullptr && Dragged != nullptr && Target->IsAccepted(Dragged, false);
}

bool TEditControllerLogicFctSrc::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    AcceptDrop(DragObject);
    if (DragObject == nullptr || !DragObject->Accepted)
        return false;
    TLogicID* Dragged = DraggedLogicID(DragObject);
    TLogicID* Target = SourceAt(DragObject->DropRow);
    const UnicodeString Caption = u"Modify Logic Fct Source";
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    LockGUI();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Done = false;
    try {
        if (Target == nullptr) {
            Done = ExecuteAction(ecaAdd, DragObject);
            if (Done)
                ClearSelection();
        } else {
            if (Undo != nullptr)
                Undo->SaveObject(GetContext(), u"Set", u"Logic Source", Dragged->GetText(false, false, nullptr));
            Done = Target->AssignFrom(Dragged);
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, Caption, Done);
    UpdateObjectsList();
    UnlockGUI();
    return Done;
}

bool TEditControllerLogicFctSrc::CreateNewElement(Bo_ns::IBlockValue*& Element, TVAQEditCtrlDragObject* Parameters) {
    Element = nullptr;
    // A drop brings its value: one that is gone, or that a new source could not take, adds nothing (the drop-target
    // row runs this whether the drop was accepted or not).
    TLogicID* Dragged = nullptr;
    if (Parameters != nullptr && !Parameters->GetDragSrcObjs().empty()) {
        Dragged = DraggedLogicID(Parameters);
        TLogicID* Placeholder = GetPlaceholderLogicID();
        if (Dragged == nullptr || Placeholder == nullptr || !Placeholder->IsAccepted(Dragged, false))
            return false;
    }
    const bool Made = TVAQEditControllerBlockValue::CreateNewElement(Element, Parameters);
    auto* Source = dynamic_cast<TLogicID*>(Element);
    if (Source == nullptr || Dragged == nullptr)
        return Made;
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(GetContext(), u"Add", u"Logic Source", Dragged->GetText(false, false, nullptr));
    Source->AssignFrom(Dragged);
    return Made;
}

} // namespace Pxd_ns
