// The console unit controller's actions: copy, cut and paste of modules between mount ports, the controller
// assignment, the group and type changes, and the end of an edit of the console edit control.
#include "VAQPXLogic/Consoles/ConsoleCast.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/CustomAction.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Pxd_ns {

using consoles::As;

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;

namespace {

constexpr int32_t kEditDone = 3;
constexpr int32_t kEditFitView = 16;

// The identifiers a copy or cut of modules put on the clipboard: the clipboard holds them by address, so they live
// here until the next copy or cut of modules (the rows they were taken from are made anew with every fill).
std::vector<std::unique_ptr<TBUnitItemIdent>>& ClipIdents() {
    static std::vector<std::unique_ptr<TBUnitItemIdent>> Idents;
    return Idents;
}

// A clipboard object of the class of unit item identifiers, or null.
TBUnitItemIdent* ClipIdentOf(IVAQEditObject* Object) {
    auto* Class = As<Bo_ns::IVAQClass>(Object);
    Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    const Bo_ns::TVAQClassID* ID = Info != nullptr ? Info->GetClassID() : nullptr;
    if (ID != nullptr && !Bo_ns::IsSameClassID(*ID, ClassID_TBUnitItemIdent))
        return nullptr;
    return As<TBUnitItemIdent>(Object);
}

bool SameAddr(const TUnitItemKey& Key, const TListObject& Module) {
    return Key.Kind == TBUnitItemIdent::KindPort && Key.UnitID == Module.id && Key.PortOrItem == Module.tag;
}

// Runs LockGUI/UnlockGUI around a scope.
struct TGUILock {
    EC_ns::TVAQEditControllerBase& Controller;
    explicit TGUILock(EC_ns::TVAQEditControllerBase& Controller) : Controller(Controller) { Controller.LockGUI(); }
    ~TGUILock() { Controller.UnlockGUI(); }
};

} // namespace

// ---- action sets, captions and registration

bool TEditControllerConsoleUnit::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    switch (ActionID) {
    case EC_ns::ecaCopy:
    case EC_ns::ecaCut:
        return SelectionHoldsModule();
    case EC_ns::ecaPaste:
        // Asked afresh: the verdict depends on the selection as well as on the clipboard.
        return CanPaste();
    case 52:
    case ecaConsoleShowAssignment:
    case ecaConsoleChangeGroup:
    case ecaConsoleChangeType:
        return true;
    default:
        return TVAQEditCtrlOUnitBase::IsActionEnabled(ActionID, DragObject);
    }
}

UnicodeString TEditControllerConsoleUnit::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case EC_ns::ecaCopy:
        return u"Copy Module";
    case EC_ns::ecaCut:
        return u"Cut Module";
    case EC_ns::ecaPaste:
        return u"Past Module";
    case EC_ns::ecaDelete:
        return u"Delete Module";
    case 106:
        return u"Add + Connect Module";
    case 107:
        return u"Reconnect Module";
    case 108:
        return u"Disconnect Module";
    case 113:
    case ecaConsoleChangeType:
        return u"Change Type";
    case ecaConsoleSetControllerModule:
        return u"Set Controller Module";
    case ecaConsoleChangeGroup:
        return u"Change group of console types";
    default:
        return TEditControllerPXIOUnit::GetActionTypeName(ActionID);
    }
}

void TEditControllerConsoleUnit::RegisterActions() {
    Platform::TCustomAction* Check = AddAction(ecaConsoleShowAssignment, u"ECA_CHK_CONTRLR_ASSIGNESTATE",
                                               u"Show Controller assignement", [this](Platform::TCustomAction* Sender) {
                                                   TVAQEditCtrlDragObject* Parameters =
                                                       GetDragObject(ecaConsoleShowAssignment);
                                                   if (Parameters == nullptr)
                                                       return;
                                                   // The menu's tick travels with the parameters: the handler reads it
                                                   // there.
                                                   Parameters->SenderAction = Sender;
                                                   struct TForget {
                                                       TVAQEditCtrlDragObject* Parameters;
                                                       ~TForget() { Parameters->SenderAction = nullptr; }
                                                   } Forget{Parameters};
                                                   TGUILock Lock(*this);
                                                   ExecuteAction(ecaConsoleShowAssignment, Parameters);
                                               });
    if (Check != nullptr) {
        Check->AutoCheck = true;
        Check->Checked = FShowControllerAssignment;
    }
    AddAction(
        EC_ns::ecaCopy, u"ECA_COPY_MODULES", u"Copy",
        [this](Platform::TCustomAction*) { ExecuteAction(EC_ns::ecaCopy, GetDragObject(EC_ns::ecaCopy)); },
        consoles::CtrlShortCut | 'C');
    AddAction(
        EC_ns::ecaCut, u"ECA_CUT_MODULES", u"Cut",
        [this](Platform::TCustomAction*) { ExecuteAction(EC_ns::ecaCut, GetDragObject(EC_ns::ecaCut)); },
        consoles::CtrlShortCut | 'X');
    AddAction(EC_ns::ecaPaste, u"ECA_PAST_MODULES", u"Paste", {}, consoles::CtrlShortCut | 'V');
    TEditControllerPXIOUnit::RegisterActions();
}

void TEditControllerConsoleUnit::DoInitOptions() {
    TEditControllerPXIOUnit::DoInitOptions();
    SetActionSet(OfferedActions(), {EC_ns::ecaPaste, 105, ecaConsoleSetControllerModule, ecaConsoleChangeGroup});
}

bool TEditControllerConsoleUnit::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                            bool& UpdateView) {
    if (GetConsoleEditCtrl() == nullptr) {
        Handled = true;
        return false;
    }
    switch (ActionID) {
    case EC_ns::ecaCopy:
    case EC_ns::ecaCut:
        Handled = true;
        return CopyModules(ActionID == EC_ns::ecaCut ? EC_ns::ecmCut : EC_ns::ecmCopy);
    case EC_ns::ecaPaste:
        Handled = true;
        UpdateView = true;
        return PasteModules(Parameters);
    case ecaConsoleSetControllerModule:
        Handled = true;
        UpdateView = SetControllerModule(Parameters);
        return true;
    case ecaConsoleShowAssignment:
        Handled = true;
        if (Parameters != nullptr && Parameters->SenderAction != nullptr)
            SetShowControllerAssignment(Parameters->SenderAction->Checked);
        return false;
    case ecaConsoleChangeGroup:
        Handled = true;
        return ChangeGroup(Parameters);
    case ecaConsoleChangeType:
        Handled = true;
        return ChangeType(Parameters);
    case EC_ns::ecaRename:
        if (IPXObject* Unit = RenamedUnit(); Unit != nullptr && Parameters != nullptr) {
            Handled = true;
            UpdateView = true;
            return RenameUnit(*Unit, Parameters->GetParameter<UnicodeString>(u"LabelText"), Parameters);
        }
        return TEditControllerPXIOUnit::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    default:
        return TEditControllerPXIOUnit::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

// ---- rename

IPXObject* TEditControllerConsoleUnit::RenamedUnit() {
    // The one selected row that stands for the console unit or a module (a unit row), not one of their items.
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (Ident == nullptr || GetSelectedList().size() != 1 || Ident->GetKind() != TBUnitItemIdent::KindPort)
        return nullptr;
    IIOUnit* Unit = GetSelectedUnit();
    return Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
}

bool TEditControllerConsoleUnit::RenameUnit(IPXObject& Unit, const UnicodeString& Label,
                                            TVAQEditCtrlDragObject* Parameters) {
    // A row is the unit's identifier: the unit takes the label, in one step of the history.
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(Unit.AsBlockObject(), u"Rename", u"Label", Label);
    return DoLabelEdit(Unit.AsEditObject(), Label, Parameters);
}

// ---- copy, cut and paste

bool TEditControllerConsoleUnit::SelectionHoldsModule() {
    TObjectsList Modules(nullptr, u"ECCUSubMntUnits");
    ListMountedModules(Modules);
    for (const TListObject& Entry : GetSelectedList())
        if (auto* Ident = As<TBUnitItemIdent>(Entry.GetEditObject()))
            for (const TListObject& Module : Modules)
                if (SameAddr(Ident->GetKey(), Module))
                    return true;
    return false;
}

bool TEditControllerConsoleUnit::CopyModules(uint8_t Mode) {
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(true);
    if (Clipboard == nullptr)
        return false;
    // The clipboard lets go of the earlier identifiers before they go.
    Clipboard->Clear();
    ClipIdents().clear();
    for (const TListObject& Entry : GetSelectedList())
        if (auto* Ident = As<TBUnitItemIdent>(Entry.GetEditObject())) {
            ClipIdents().push_back(std::make_unique<TBUnitItemIdent>(Ident->GetKey()));
            Clipboard->Add(this, ClipIdents().back().get(), Mode);
        }
    return !Clipboard->IsEmpty();
}

bool TEditControllerConsoleUnit::ClipboardPairs(std::vector<std::pair<TBUnitItemIdent*, TBUnitItemIdent*>>& Pairs) {
    Pairs.clear();
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty())
        return false;
    TObjectsList Objects;
    Clipboard->ListLiveObjects(Objects);
    TObjectsList& Selected = GetSelectedList();
    if (Objects.empty() || Objects.size() != Selected.size())
        return false;
    for (size_t Index = 0; Index < Objects.size(); ++Index) {
        TBUnitItemIdent* Source = ClipIdentOf(Objects[Index].GetEditObject());
        auto* Target = As<TBUnitItemIdent>(Selected[Index].GetEditObject());
        if (Source == nullptr || Target == nullptr)
            return false;
        Pairs.emplace_back(Source, Target);
    }
    return true;
}

bool TEditControllerConsoleUnit::MountFits(TBUnitItemIdent& Source, TBUnitItemIdent& Target) {
    if (Source.GetUnitID() == 0 || Target.GetPortOrItem() <= 0)
        return false;
    IIOUnit* From = ResolveUnit(Source);
    TIOUnit* To = TIOUnit::AsIOUnit(ResolveUnit(Target));
    auto* Device = To != nullptr ? As<TBaseDevice>(To->GetDevice()) : nullptr;
    Hwinfo_ns::IHWInfo* Part = To != nullptr ? To->GetPartInfo() : nullptr;
    if (From == nullptr || Device == nullptr || Part == nullptr)
        return false;
    const auto Port = static_cast<uint16_t>(Target.GetPortOrItem());
    std::vector<uint16_t> Free;
    To->GetUnitPorts(2, UnicodeString(), consoles::MountResource, Free);
    if (std::find(Free.begin(), Free.end(), Port) == Free.end())
        return false;
    // The device's check over the one mount interface of the target.
    TObjectsList Interfaces(nullptr, u"ECCUMountIF");
    GetHWDBQueries().ListInterfaces(Part, To->GetModeBits(), consoles::MountResource, &Interfaces, nullptr);
    TObjectsList One(nullptr, u"ECCUMountIF1");
    for (const TListObject& Entry : Interfaces) {
        Hwinfo_ns::IHWInfo* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
        if (Block != nullptr && Block->GetID() == Port)
            One.push_back(Entry);
    }
    return !One.empty() && Device->IsConnectableToPart(To, From, UnicodeString(), &One);
}

bool TEditControllerConsoleUnit::CanPaste() {
    std::vector<std::pair<TBUnitItemIdent*, TBUnitItemIdent*>> Pairs;
    if (!ClipboardPairs(Pairs))
        return false;
    for (auto& [Source, Target] : Pairs)
        if (!MountFits(*Source, *Target))
            return false;
    return true;
}

bool TEditControllerConsoleUnit::PasteModules(TVAQEditCtrlDragObject* Parameters) {
    std::vector<std::pair<TBUnitItemIdent*, TBUnitItemIdent*>> Pairs;
    if (!ClipboardPairs(Pairs))
        return false;
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false);
    const bool Cut = Clipboard->GetMode() == EC_ns::ecmCut;
    // Each add rebuilds the rows: the pairs are kept by their keys.
    std::vector<std::pair<TUnitItemKey, TUnitItemKey>> Keys;
    for (auto& [Source, Target] : Pairs)
        Keys.emplace_back(Source->GetKey(), Target->GetKey());
    IBaseDevice* ContextDevice = GetContextDevice();
    IPXProject* Project = ContextProject();
    bool Pasted = false;
    for (auto& [SourceKey, TargetKey] : Keys) {
        TBUnitItemIdent Source(SourceKey);
        TBUnitItemIdent Target(TargetKey);
        IIOUnit* From = ResolveUnit(Source);
        IIOUnit* To = ResolveUnit(Target);
        if (From == nullptr || To == nullptr || !MountFits(Source, Target))
            break;
        uint32_t Mode = From->GetPartMode();
        if (TIOUnit* Own = TIOUnit::AsIOUnit(From))
            Mode = Own->GetModeBits();
        TBUnitItemIdent Made;
        if (!AddConnectUnit(From->GetPartNumber(), &Mode, &Target, &Made))
            break;
        const TUnitItemAddr Addr = Made.ToUnitAddr();
        IBaseDevice* Device =
            Addr.DeviceID != 0 && Project != nullptr ? Project->GetDeviceByID(Addr.DeviceID) : ContextDevice;
        IIOUnit* New = Device != nullptr && Addr.UnitID != 0 ? Device->GetIOUnitByID(Addr.UnitID) : nullptr;
        auto* NewEdit = New != nullptr ? As<IVAQEditObject>(New->GetUnitPXObject()) : nullptr;
        auto* FromEdit = As<IVAQEditObject>(From->GetUnitPXObject());
        if (NewEdit == nullptr || FromEdit == nullptr)
            break;
        NewEdit->CopyPropertiesFrom(FromEdit);
        Pasted = true;
    }
    // Cut modules are pasted once; a paste that placed nothing keeps them on the clipboard.
    if (Pasted && Cut) {
        if (Parameters != nullptr)
            Parameters->ClearDragSrcObjs();
        Clipboard->Clear();
        ClipIdents().clear();
    }
    UpdateObjectsList();
    VAQLog(consoles::DebugLog, u"EC(%s): paste of %u modules: %d", GetName(), static_cast<uint32_t>(Keys.size()),
           Pasted ? 1 : 0);
    return Pasted;
}

// ---- the controller assignment

bool TEditControllerConsoleUnit::SetControllerModule(TVAQEditCtrlDragObject* Parameters) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (Edit == nullptr || Parameters == nullptr)
        return false;
    TGUILock Lock(*this);
    const bool HasCurrent = Parameters->HasProperty(u"PortCurrent");
    const bool HasController = Parameters->HasProperty(u"ControllerID");
    const auto Current = HasCurrent ? Parameters->GetParameter<uint32_t>(u"PortCurrent") : 0u;
    const auto Controller = HasController ? Parameters->GetParameter<uint32_t>(u"ControllerID") : 0u;
    const auto New = Parameters->HasProperty(u"PortNew") ? Parameters->GetParameter<uint32_t>(u"PortNew") : 0u;
    bool Done = false;
    if (HasCurrent && HasController)
        Done = Edit->MoveControllerAssignment(Current, Controller, New);
    else if (HasCurrent)
        Done = Edit->RemoveControllerAssignment(Current);
    else if (HasController)
        Done = Edit->AssignController(Controller, New);
    Edit->RefreshViews();
    UpdateObjectsList();
    return Done;
}

void TEditControllerConsoleUnit::SetShowControllerAssignment(bool On) {
    if (On == FShowControllerAssignment)
        return;
    FShowControllerAssignment = On;
    RefreshAssignment();
}

void TEditControllerConsoleUnit::RefreshAssignment() {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (Edit == nullptr)
        return;
    FInvalidModules.Clear();
    FSecondModules.Clear();
    if (FShowControllerAssignment)
        Edit->CheckControllerModules(FInvalidModules, FSecondModules);
    if (OnAssignmentChanged)
        OnAssignmentChanged();
}

// ---- group and type

bool TEditControllerConsoleUnit::ChangeGroup(TVAQEditCtrlDragObject* Parameters) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (Edit == nullptr || Parameters == nullptr || !Parameters->HasProperty(u"GroupID"))
        return false;
    const auto GroupID = Parameters->GetParameter<uint32_t>(u"GroupID");
    const auto Found = std::find_if(FGroupList.begin(), FGroupList.end(),
                                    [GroupID](const TListObject& Entry) { return Entry.id == GroupID; });
    if (Found == FGroupList.end())
        return false;
    Edit->SetAutoPrefilter(GroupID == 1);
    Edit->SwitchConsoleGroupType(Found->name, true);
    return true;
}

bool TEditControllerConsoleUnit::ChangeType(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || !Parameters->HasProperty(u"TypeID"))
        return false;
    const auto TypeID = Parameters->GetParameter<uint32_t>(u"TypeID");
    // A type the hardware database does not know changes nothing.
    if (GetHWDBQueries().GetPartInfo(static_cast<int32_t>(TypeID)) == nullptr)
        return false;
    const bool HasMode = Parameters->HasProperty(u"ModeID");
    const uint32_t ModeID = HasMode ? Parameters->GetParameter<uint32_t>(u"ModeID") : 0u;
    TGUILock Lock(*this);
    return SetUnitTypeAndMode(TypeID, HasMode ? &ModeID : nullptr, nullptr);
}

bool TEditControllerConsoleUnit::SetUnitType(TVAQEditCtrlDragObject* Parameters) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (Edit == nullptr || Parameters == nullptr || !Parameters->HasProperty(u"TypeID"))
        return false;
    const auto TypeID = Parameters->GetParameter<uint32_t>(u"TypeID");
    const auto ModeID = Parameters->HasProperty(u"ModeID") ? Parameters->GetParameter<uint32_t>(u"ModeID") : 0u;
    const TListObject Entry(TypeID, UnicodeString(), ModeID);
    Parameters->ClearDragSrcObjs();
    if (!Edit->SwitchConsolePartType(Entry, 1))
        return false;
    Edit->SetAutoPrefilter(false);
    return true;
}

// ---- the end of an edit

void TEditControllerConsoleUnit::CEC_HandelEditStop(EC_ns::TVAQUnitDragCtrlObj* Drag) {
    const UnicodeString Trace =
        Platform::Format(u"%s - %s", u"TEditControllerConsoleUnit::CEC_HandelEditStop", GetName());
    Vaqinfo_ns::TVAQFI Timed(Trace.c_str());
    int32_t Kind = 0;
    int32_t State = 0;
    if (Drag != nullptr) {
        Kind = Drag->EditType;
        State = Drag->EditResult;
    } else if (auto* Edit = As<IVAQConsoleEditControl>(GetUnitEditCtrl(false))) {
        Edit->GetCurrentEdit(Kind, State);
    }
    if (State == kEditDone) {
        switch (Kind) {
        case 4:
        case 12:
        case 16:
        case 18:
        case 21:
        case 22:
        case 23:
        case 24:
            RefreshAssignment();
            VAQLog(consoles::DebugLog, u"%s: UpdateInvalidCtrlrConsMods()", Trace);
            break;
        default:
            break;
        }
        EC_ns::TVisualizerBase* Visualizer = GetVisualizer();
        auto* View =
            Visualizer != nullptr
                ? static_cast<IVAQUnitPainterView*>(Visualizer->GetViewInterface(IVAQUnitPainterView::InterfaceID))
                : nullptr;
        if (Kind == kEditFitView && View != nullptr) {
            View->FitAndCenterView();
            VAQLog(consoles::DebugLog, u"%s: up->FitAndCenterView()", Trace);
        }
    }
    UEC_HandelEditStop(Kind, State);
    VAQLog(consoles::DebugLog, u"%s: UEC_HandelEditStop(Sender)", Trace);
}

} // namespace Pxd_ns
