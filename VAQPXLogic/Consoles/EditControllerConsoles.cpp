// The consoles controller: the console list of a mixer with its limit, the first fill of an empty list, add, rename,
// remove and the reorder after a question, and the console that holds a key or unit.
#include "VAQPXLogic/Consoles/EditControllerConsoles.h"
#include "VAQPXLogic/Consoles/ConsoleCast.h"

#include "Platform/CustomAction.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

using consoles::As;

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;

namespace {

constexpr uint32_t kMoveQuestion = 0x60020064;
constexpr int kAnswerYes = 6;
constexpr uint32_t kKeyLeft = 0x25;
constexpr uint32_t kKeyRight = 0x27;

const Vaqinfo_ns::TVAQMessageRow kMessages[] = {
    {kMoveQuestion, u"Changing the console order effects PFader relations of modules and keys!\n\nDo you want to "
                    u"continue?"},
};

// The unit a key's carrier sits on.
IIOUnit* UnitOfKey(IKey* Key) {
    IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
    if (Carrier == nullptr)
        return nullptr;
    if (auto* Unit = As<IIOUnit>(Carrier))
        return Unit;
    auto* Impl = As<IKeyCarrierImpl>(Carrier);
    return Impl != nullptr ? Impl->GetIOUnit() : nullptr;
}

// The object of the class that the data-objects provider finds for the object, or null.
IBlockObject* FindByClass(const Bo_ns::TVAQClassID& ClassID, IBlockObject* Object) {
    IBlockObject* Found = nullptr;
    if (Object == nullptr || !Bo_ns::TVAQDataObjectsProvider::InstancePtr()->FindObject(&ClassID, Object, &Found, 0))
        return nullptr;
    return Found;
}

} // namespace

TEditControllerConsoles::TEditControllerConsoles(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXIOUnit(Container, Init) {
    SetName(u"TEditControllerConsoles");
    SetActionSet(EnabledActions(),
                 {EC_ns::ecaAdd, EC_ns::ecaDelete, EC_ns::ecaRename, ecaConsoleMoveLeft, ecaConsoleMoveRight});
    SetActionSet(UndoActions(), {EC_ns::ecaAdd, EC_ns::ecaDelete, EC_ns::ecaRename});
    SetOption(EC_ns::ecoAutoSelect);
    Vaqinfo_ns::InfoFormatter().RegisterMessages(kMessages, static_cast<int>(std::size(kMessages)));
}

TEditControllerConsoles::~TEditControllerConsoles() = default;

// ---- context

bool TEditControllerConsoles::InitContext(EC_ns::TVAQEditControllerBase*) {
    auto* List = As<IPXRedirector>(GetContext());
    bool Changed = List != FConsoleList;
    FConsoleList = List;
    IVirtualMixerVirtualChild* Child = List != nullptr ? List->AsVirtualMixerVirtualChild() : nullptr;
    IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
    Changed |= Mixer != FMixer;
    FMixer = Mixer;
    IPXObject* MixerObject = Mixer != nullptr ? Mixer->GetPXObject() : nullptr;
    // The limit reads as an unsigned count: a stored -1 allows every count.
    FMaxConsoles = MixerObject != nullptr
                       ? static_cast<uint32_t>(MixerObject->GetConst(u"RESOURCE.MAX_CONSOLE_COUNT", nullptr, 0, 0))
                       : 0;
    return Changed;
}

void TEditControllerConsoles::GetDefaultContext(IBlockObject*& Context) {
    if (Context == nullptr || As<IPXRedirector>(Context) != nullptr)
        return;
    IVirtualMixer* Mixer = nullptr;
    for (IBlockObject* Up = Context; Up != nullptr && Mixer == nullptr; Up = Up->GetParent()) {
        if ((Mixer = As<IVirtualMixer>(Up)) != nullptr)
            break;
        if (auto* Child = As<IVirtualMixerVirtualChild>(Up))
            Mixer = Child->GetVirtualMixer();
    }
    IPXRedirector* List = Mixer != nullptr ? Mixer->GetConsoleRedirector() : nullptr;
    Context = List != nullptr ? List->AsBlockObject() : nullptr;
}

bool TEditControllerConsoles::LocateObject(IVAQEditObject*& Object) {
    IIOUnit* Unit = As<IIOUnit>(Object);
    if (Unit == nullptr)
        Unit = UnitOfKey(As<IKey>(Object));
    if (Unit == nullptr && Object != nullptr) {
        // A key's part or a unit's part: the key (then its carrier's unit), else the unit above it.
        auto* Block = As<IBlockObject>(Object);
        Unit = UnitOfKey(As<IKey>(FindByClass(ClassID_TKey, Block)));
        if (Unit == nullptr)
            Unit = As<IIOUnit>(FindByClass(ClassID_TIOUnit, Block));
        if (Unit != nullptr)
            Object = As<IVAQEditObject>(Unit);
    }
    if (Unit == nullptr)
        return false;
    IConsoleNet* Console = Unit->GetConsoleNet();
    IPXObject* Net = Console != nullptr ? Console->AsProjectObject() : nullptr;
    if (Net == nullptr) {
        Object = As<IVAQEditObject>(Unit);
        return false;
    }
    Object = Net->AsEditObject();
    return Object != nullptr;
}

// ---- rows

TBaseDevice* TEditControllerConsoles::MixerDevice() {
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    return MixerObject != nullptr ? As<TBaseDevice>(MixerObject->GetDevice()) : nullptr;
}

Bo_ns::IBOBaseVector* TEditControllerConsoles::GetEditedVector() {
    TBaseDevice* Device = FConsoleList != nullptr ? MixerDevice() : nullptr;
    return Device != nullptr ? Device->GetConsoleNetVector() : nullptr;
}

void TEditControllerConsoles::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr || FMixer == nullptr || FConsoleList == nullptr)
        return;
    // A mixer always shows one console at least: the first fill of an empty list makes one, outside any undo step
    // of its own (inside an action's step it goes with that step).
    if (FConsoleList->Count() == 0)
        if (auto* Mixer = As<TVirtualMixer>(FMixer))
            Mixer->AddConsole();
    FConsoleList->ListObjects(&List);
}

UnicodeString TEditControllerConsoles::GetCellText(IVAQEditObject* Row, int32_t) {
    auto* Console = As<IConsoleNet>(Row);
    IPXObject* Object = Console != nullptr ? Console->AsProjectObject() : nullptr;
    IVAQEditObject* Edit = Object != nullptr ? Object->AsEditObject() : nullptr;
    return Edit != nullptr ? Edit->GetLabel() : UnicodeString();
}

IIOUnit* TEditControllerConsoles::GetSelectedUnit() {
    auto* Console = As<IConsoleNet>(GetFirstSelected());
    return Console != nullptr ? Console->GetConsoleUnit() : nullptr;
}

IBlockObject* TEditControllerConsoles::CastToBlockObject(const TListObject* Row, int32_t ActionID) {
    if (ActionID == EC_ns::ecaRename) {
        auto* Console = Row != nullptr ? As<IConsoleNet>(Row->GetEditObject()) : nullptr;
        IIOUnit* Unit = Console != nullptr ? Console->GetConsoleUnit() : nullptr;
        if (IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr)
            return Object->AsBlockObject();
    }
    return TEditControllerPXIOUnit::CastToBlockObject(Row, ActionID);
}

bool TEditControllerConsoles::DoLabelEdit(IVAQEditObject* Row, const UnicodeString& Text, TVAQEditCtrlDragObject*) {
    auto* Console = As<IConsoleNet>(Row);
    IIOUnit* Unit = Console != nullptr ? Console->GetConsoleUnit() : nullptr;
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    return Properties != nullptr &&
           Properties->SetPropData(u"Label", Bo_ns::TVAQPropertyData(std::u16string_view(Text))) == 1;
}

// ---- actions

bool TEditControllerConsoles::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    switch (ActionID) {
    case EC_ns::ecaAdd:
        return FMixer != nullptr && FConsoleList != nullptr && FConsoleList->Count() < FMaxConsoles;
    case EC_ns::ecaDelete:
    case EC_ns::ecaRename:
        return true;
    case ecaConsoleMoveLeft:
    case ecaConsoleMoveRight:
        return false;
    default:
        return TVAQEditCtrlOUnitBase::IsActionEnabled(ActionID, DragObject);
    }
}

void TEditControllerConsoles::RegisterActions() {
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    static constexpr TRow kActions[] = {
        {EC_ns::ecaAdd, u"ECA_ADD", u"Add Console", consoles::CtrlShortCut | 'A'},
        {EC_ns::ecaRename, u"ECA_RNM", u"Rename Console ...", consoles::CtrlShortCut | 'N'},
        {EC_ns::ecaDelete, u"ECA_DEL", u"Remove Console", consoles::CtrlShortCut | 'D'},
        {ecaConsoleMoveLeft, u"ECA_CONSOLE_MOVE_LEFT", u"Move Left", consoles::CtrlShortCut | kKeyLeft},
        {ecaConsoleMoveRight, u"ECA_CONSOLE_MOVE_RIGHT", u"Move Right", consoles::CtrlShortCut | kKeyRight},
    };
    for (const TRow& Row : kActions)
        if (Platform::TCustomAction* Action = AddAction(Row.ID, Row.Name, Row.Caption, {}, Row.ShortCut))
            Action->Category = u"ConsoleEdit";
}

void TEditControllerConsoles::DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID,
                                                    uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    // Only this controller's own rename from a drag it started prepares the label editor.
    if (Sender == this && Parameters != nullptr && (Parameters->GetFlags() & EC_ns::edfDragStarted) != 0 &&
        ActionID == EC_ns::ecaRename && State == EC_ns::eatActionBegin)
        PrepareRename(Parameters);
    TVAQEditCtrlOUnitBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

bool TEditControllerConsoles::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                         bool& UpdateView) {
    switch (ActionID) {
    case EC_ns::ecaAdd: {
        // The list's own add (CreateNewElement); the new console is selected by its edit object, which a cast of
        // the net's block object would not find.
        FAdded = nullptr;
        const bool Added = DoOnActionBase(ActionID, Parameters, Handled, UpdateView);
        if (Added && FAdded != nullptr) {
            ClearSelection(false);
            Select(FAdded, true);
            // Under the GUI lock of the action the list to select again at its end is the new console.
            if (IsGUILocked()) {
                TObjectsList& Reselect = GetSelectedList();
                Reselect.Clear();
                Reselect.push_back(TListObject(FAdded));
            }
        }
        FAdded = nullptr;
        return Added;
    }
    case EC_ns::ecaDelete:
    case EC_ns::ecaRename:
        // The list's own remove and rename (RemoveListObject, the label).
        Handled = false;
        return false;
    case ecaConsoleMoveLeft:
    case ecaConsoleMoveRight: {
        const bool Moved = MoveConsole(ActionID, Parameters);
        Handled = true;
        UpdateView = Moved;
        // A done move answers true, not the failure the console list would be told.
        return Moved;
    }
    default:
        return TEditControllerPXIOUnit::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TEditControllerConsoles::MoveConsole(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr)
        return false;
    const int32_t Direction = ActionID == ecaConsoleMoveLeft ? -1 : 1;
    Parameters->SetParameter(u"Direction", Direction);
    if (Parameters->GetDragSrcObjs().empty())
        return false;
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(kMoveQuestion, u"YN") != kAnswerYes)
        return false;
    auto* Console = As<IConsoleNet>(Parameters->GetDragSrcObjs()[0].GetEditObject());
    IPXObject* Net = Console != nullptr ? Console->AsProjectObject() : nullptr;
    const int32_t Position =
        Net != nullptr && FConsoleList != nullptr ? FConsoleList->IndexOf(Net->AsEditObject()) : -1;
    if (Position < 0)
        return false;
    const int32_t Target = Position + Direction;
    if (Target < 0 || Target >= static_cast<int32_t>(FConsoleList->Count()))
        return false;
    // The console goes to the place of its neighbour in the device's list (behind it when moving to the end).
    const int32_t Underlying = FConsoleList->GetUnderlyingIndex(Target);
    TObjectsList Rows;
    Rows.push_back(TListObject(Net->AsEditObject()));
    const bool Moved = MoveObjects(Direction > 0 ? Underlying + 1 : Underlying, Rows) > 0;
    if (Moved) {
        if (TBaseDevice* Device = MixerDevice())
            Device->UpdatePFaderAssociations();
        UpdateObjectsList();
        Select(Bo_ns::MemoCast<IVAQEditObject>(Net->AsBlockObject()), true);
    }
    VAQLog(consoles::DebugLog, u"EC(%s): console moved %d from %d: %d", GetName(), Direction, Position, Moved ? 1 : 0);
    return Moved;
}

bool TEditControllerConsoles::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    auto* Mixer = As<TVirtualMixer>(FMixer);
    if (Mixer == nullptr || !IsActionEnabled(EC_ns::ecaAdd))
        return false;
    // The undo step keeps the console list as well as the units: undone, the list comes back as it was.
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(As<IBlockObject>(GetEditedVector()), u"Add", {}, {});
    IConsoleNet* Console = Mixer->AddConsole();
    IPXObject* Net = Console != nullptr ? Console->AsProjectObject() : nullptr;
    Element = Net != nullptr ? Net->AsBlockObject() : nullptr;
    FAdded = Element != nullptr ? Bo_ns::MemoCast<IVAQEditObject>(Element) : nullptr;
    return Element != nullptr;
}

bool TEditControllerConsoles::RemoveListObject(const TListObject& Entry) {
    auto* Mixer = As<TVirtualMixer>(FMixer);
    if (Mixer == nullptr || FConsoleList == nullptr || !IsActionEnabled(EC_ns::ecaDelete))
        return false;
    const int32_t Index = FConsoleList->IndexOf(Entry.GetEditObject());
    if (Index < 0)
        return false;
    TBaseDevice* Device = MixerDevice();
    if (!Mixer->DeleteConsole(static_cast<uint32_t>(Index)))
        return false;
    if (Device != nullptr) {
        Device->UpdatePFaderAssociations();
        Device->DoUpdateHWFitting(0);
    }
    return true;
}

} // namespace Pxd_ns
