// The console unit controller: rows of the console unit, its mounted modules with their items and its free mount
// ports, the automatic selection, the selectors of group and size, the view set-up and the key carrier query.
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Consoles/ConsoleCast.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using consoles::As;

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;

namespace {

// The unit kind whose module lists no items of its own, and the kind that stands for every console of its device.
constexpr int32_t kItemlessKind = 7;
constexpr int32_t kAllConsolesKind = 11;
// The internal update state during which an empty selection stays empty.
constexpr uint32_t kUpdateState = 0x100;

TBUnitItemIdent* IdentOfObject(IVAQEditObject* Object) {
    return As<TBUnitItemIdent>(Object);
}

} // namespace

// ---- the init object

void TVAQEditCtrlInitConsUnit::ApplyTo(IVAQUnitPainterView& View) {
    View.SetSelectableTypes(ItemTypes);
    View.SetEnabledPainterModes(PainterModes | 0xA32);
    View.SetActivePainterModes(PainterModes);
    View.SetCmdFlagBrushColor(0x1000000, 0xFF99CC66);
    View.SetCmdFlagPenColor(0x1000000, 0xFF999966);
    FormatterIDs[0] = static_cast<uint16_t>(View.SetFormatter(0xFF000000, 0xFFFF6666));
    FormatterIDs[1] = static_cast<uint16_t>(View.SetFormatter(0xFF000000, 0xFFFFFF66));
}

// ---- the automatic selection

bool TASCtrlConsole::PerformSelect(EC_ns::TVAQEditControllerBase* Controller, IVAQEditObject* Request) {
    if (Controller == nullptr)
        return false;
    const int8_t Mode = Controller->GetEditMode();
    const bool Asleep = Mode == EC_ns::cmOff || Mode == EC_ns::cmSleep;
    if ((Mode != EC_ns::cmUnknown && !Asleep) || Controller->GetSelectedCount() > 0)
        return false;
    EC_ns::TAutoSelectFirst First;
    if (Request != nullptr)
        return First.PerformSelect(Controller, Request);
    bool Selected = Asleep && First.PerformSelect(Controller, nullptr);
    auto* Console = dynamic_cast<TEditControllerConsoleUnit*>(Controller);
    if (Controller->GetSelectedCount() > 0 || Console == nullptr || Console->GetObjectCount() == 0)
        return Selected;
    Selected = First.PerformSelect(Controller, nullptr);
    if (Selected)
        return true;
    // The first mounted module, else the console unit itself.
    IConsoleNet* Net = Console->GetConsole();
    IIOUnit* Unit = Net != nullptr ? Net->GetConsoleUnit() : nullptr;
    IBaseDevice* Device = Console->GetContextDevice();
    if (Unit == nullptr || Device == nullptr)
        return false;
    TUnitItemKey Key;
    Key.DeviceID = Device->GetDeviceID();
    Key.Kind = TBUnitItemIdent::KindPort;
    Key.UnitID = static_cast<uint16_t>(Unit->GetUnitBlockID());
    TObjectsList Modules(nullptr, u"ECCUSubMntUnits");
    Console->ListMountedModules(Modules);
    if (!Modules.empty()) {
        Key.UnitID = static_cast<uint16_t>(Modules[0].id);
        Key.PortOrItem = static_cast<uint16_t>(Modules[0].tag);
    }
    for (int32_t Row = 0; Row < Console->GetObjectCount(); ++Row)
        if (TBUnitItemIdent* Ident = IdentOfObject(Console->GetObjectAt(Row));
            Ident != nullptr && Ident->GetKey() == Key)
            return Console->SelectIndex(Row, true);
    return false;
}

// ---- construction

TEditControllerConsoleUnit::TEditControllerConsoleUnit(EC_ns::IVAQEC_Container* Container,
                                                       EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXIOUnit(Container, Init),
      FGroupList(nullptr, u"ECCU_ConsGrps"),
      FTypeList(nullptr, u"ECCU_ConsSizs"),
      FInvalidModules(nullptr, u"ECCU_ModsInvld"),
      FSecondModules(nullptr, u"ECCU_ModsSoSC") {
    SetName(u"TEditControllerConsoleUnit");
    SetActionSet(EnabledActions(), {EC_ns::ecaCopy, EC_ns::ecaPaste, EC_ns::ecaCut, ecaConsoleSetControllerModule,
                                    ecaConsoleShowAssignment});
    // A module's new description (its label, through the panel options' label editor) is a step of the history too.
    SetActionSet(UndoActions(), {EC_ns::ecaPaste, EC_ns::ecaRename, ecaConsoleSetControllerModule,
                                 ecaConsoleChangeGroup, ecaConsoleChangeType});
    SetAutoSelect(std::make_unique<TASCtrlConsole>());
    auto* Own = dynamic_cast<TVAQEditCtrlInitConsUnit*>(Init);
    if (dynamic_cast<TVAQEditCtrlInitIOUnit*>(Init) == nullptr)
        SetItemTypes(IOUnitItemKeys | IOUnitItemDisplays | IOUnitItemEncoders);
    if (Own == nullptr)
        return;
    FConsViewInit = *Own;
    if (Own->GroupCombo != nullptr && Own->TypeCombo != nullptr) {
        FGroupCombo = Own->GroupCombo;
        FTypeCombo = Own->TypeCombo;
        FGroupCombo->SetChangeHandler([this] { OnGroupComboChange(); });
        FTypeCombo->SetChangeHandler([this] { OnTypeComboChange(); });
    }
}

TEditControllerConsoleUnit::~TEditControllerConsoleUnit() {
    if (FGroupCombo != nullptr)
        FGroupCombo->SetChangeHandler(nullptr);
    if (FTypeCombo != nullptr)
        FTypeCombo->SetChangeHandler(nullptr);
    OnAssignmentChanged = nullptr;
    SetRmtEC(nullptr);
}

void TEditControllerConsoleUnit::OnVisualizerSet() {
    TEditControllerPXIOUnit::OnVisualizerSet();
    EC_ns::TVisualizerBase* Visualizer = GetVisualizer();
    auto* View = Visualizer != nullptr
                     ? static_cast<IVAQUnitPainterView*>(Visualizer->GetViewInterface(IVAQUnitPainterView::InterfaceID))
                     : nullptr;
    if (View == nullptr || !FConsViewInit)
        return;
    FConsViewInit->ApplyTo(*View);
    FFormatterIDs = FConsViewInit->FormatterIDs;
    FConsViewInit.reset();
}

// ---- the console edit control

IVAQUnitEditControl* TEditControllerConsoleUnit::MakeUnitEditCtrl() {
    TConsoleEditControlMaker Maker = GetConsoleEditControlMaker();
    return Maker != nullptr ? Maker() : nullptr;
}

IVAQConsoleEditControl* TEditControllerConsoleUnit::GetConsoleEditCtrl() {
    return As<IVAQConsoleEditControl>(GetUnitEditCtrl(true));
}

void TEditControllerConsoleUnit::CreateUnitEditCtrl() {
    if (GetUnitEditCtrl(false) == nullptr) {
        IIOUnit* Unit = FConsole != nullptr ? FConsole->GetConsoleUnit() : nullptr;
        IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object != nullptr)
            SetContextDevice(Object->GetDevice(), true);
    }
    TEditControllerPXIOUnit::CreateUnitEditCtrl();
    auto* Edit = As<IVAQConsoleEditControl>(GetUnitEditCtrl(false));
    if (Edit == nullptr)
        return;
    Edit->SetConsoleDataChangedHandler([this] { UpdateConsoleCombos(); });
    Edit->SetConsoleEditStopHandler([this](EC_ns::TVAQUnitDragCtrlObj* Drag) { CEC_HandelEditStop(Drag); });
    Edit->SetUnitTypeChangeHandler(
        [this](TVAQEditCtrlDragObject* Parameters) { TVAQEditCtrlOUnitBase::SetUnitType(Parameters); });
    Edit->SetConsoleUnit(FConsole != nullptr ? FConsole->GetConsoleUnit() : nullptr);
}

bool TEditControllerConsoleUnit::SetContextUnit(IIOUnit* Unit, bool Update) {
    if (!TVAQEditCtrlOUnitBase::SetContextUnit(Unit, false))
        return false;
    IConsoleNet* Console = Unit != nullptr ? Unit->GetConsoleNet() : nullptr;
    if (Console != FConsole) {
        FConsole = Console;
        FGroupList.Clear();
        std::vector<TPXListItem> Groups;
        if (IPXHWDBPort* Port = GetHWDBPort(); Unit != nullptr && Port != nullptr)
            Port->GetListItems(u"CONSOLE_GROUPS", 0, 0, Groups);
        for (const TPXListItem& Group : Groups)
            FGroupList.push_back(TListObject(static_cast<uint32_t>(Group.ID), Group.Name, 0));
        if (auto* Edit = As<IVAQConsoleEditControl>(GetUnitEditCtrl(false)))
            Edit->SetConsoleUnit(Console != nullptr ? Console->GetConsoleUnit() : nullptr);
    }
    if (Update)
        UpdateObjectsList();
    return true;
}

void TEditControllerConsoleUnit::SetAutoPrefilter(bool On) {
    if (IVAQConsoleEditControl* Edit = GetConsoleEditCtrl())
        Edit->SetAutoPrefilter(On);
}

// ---- rows

void TEditControllerConsoleUnit::ListMountedModules(TObjectsList& Modules) {
    IIOUnit* Unit = FConsole != nullptr ? FConsole->GetConsoleUnit() : nullptr;
    if (Unit == nullptr)
        return;
    FConsole->CollectMountedUnits(Unit, Modules, true);
    Modules.Sort();
}

TBUnitItemIdent* TEditControllerConsoleUnit::AddIdentRow(TObjectsList& List, uint16_t UnitID, uint16_t Port,
                                                         IIOUnit* Ref) {
    IBaseDevice* Device = GetContextDevice();
    const uint8_t DeviceID = Device != nullptr ? Device->GetDeviceID() : 0;
    FIdentRows.push_back(std::make_unique<TBUnitItemIdent>(UnitID, Port, TBUnitItemIdent::KindPort,
                                                           As<IVAQEditObject>(Ref), DeviceID, false));
    TBUnitItemIdent* Ident = FIdentRows.back().get();
    List.push_back(TListObject(static_cast<IVAQEditObject*>(Ident), UnitID, UnicodeString(), UnitID));
    return Ident;
}

void TEditControllerConsoleUnit::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr)
        return;
    FIdentRows.clear();
    IIOUnit* Context = GetContextUnit();
    if (GetContextDevice() == nullptr || Context == nullptr)
        return;
    // A unit of kind 11 stands for every console of its device, mounted on one or not.
    const bool AllConsoles = Context->GetUnitKind() == kAllConsolesKind;
    if (FConsole == nullptr && !AllConsoles)
        return;
    const UnicodeString Trace =
        Platform::Format(u"%s - %s", u"TEditControllerConsoleUnit::OnFillObjectsList", GetName());
    Vaqinfo_ns::TVAQFI Timed(Trace.c_str());
    std::vector<IConsoleNet*> Consoles;
    if (AllConsoles) {
        IConsoleNets* Nets = GetContextDevice()->GetConsoleNetList();
        Bo_ns::IBOBaseVector* Vector = Nets != nullptr ? Nets->AsObjectVector() : nullptr;
        for (uint32_t Index = 0, Count = Vector != nullptr ? Vector->Size() : 0; Index < Count; ++Index)
            if (auto* Net = As<IConsoleNet>(Vector->GetByIndex(Index)))
                Consoles.push_back(Net);
    } else {
        Consoles.push_back(FConsole);
    }
    for (IConsoleNet* Console : Consoles)
        FillConsoleRows(List, Console);
}

void TEditControllerConsoleUnit::FillConsoleRows(TObjectsList& List, IConsoleNet* Console) {
    const UnicodeString Trace =
        Platform::Format(u"%s - %s", u"TEditControllerConsoleUnit::OnFillObjectsListConsole", GetName());
    Vaqinfo_ns::TVAQFI Timed(Trace.c_str());
    IIOUnit* Unit = Console->GetConsoleUnit();
    if (Unit == nullptr)
        return;
    TObjectsList Mounted(nullptr, u"ECCON_OFO_SubMntd");
    Console->CollectMountedUnits(Unit, Mounted, true);
    VAQLog(consoles::DebugLog, u"%s: AConsole->GetSubMountedUnits(AConsole->GetConsoleUnit(), subMntd, true)", Trace);
    std::vector<uint16_t> Free;
    Unit->GetUnitPorts(2, UnicodeString(), consoles::MountResource, Free);
    VAQLog(consoles::DebugLog, u"%s: GetUnitPorts(ConsoleUnit, 2, \"\", RESOURCE.MOUNT)", Trace);
    const auto ConsoleID = static_cast<uint16_t>(Unit->GetUnitBlockID());
    AddIdentRow(List, ConsoleID, 0, Unit);
    for (const TListObject& Entry : Mounted) {
        auto* Module = As<IIOUnit>(Entry.GetObject<IPXObject>());
        if (Module == nullptr || Entry.id == 0 || Entry.id > 0xFFFF)
            continue;
        AddIdentRow(List, static_cast<uint16_t>(Entry.id), static_cast<uint16_t>(Entry.tag), Module);
        if (Module->GetUnitKind() != kItemlessKind)
            FillIdentObjectsList(&List, Module, false);
    }
    VAQLog(consoles::DebugLog, u"%s: FillIdentObjectsList", Trace);
    for (uint16_t Port : Free)
        AddIdentRow(List, ConsoleID, Port, Unit);
    VAQLog(consoles::DebugLog, u"%s: Filled free console mount ports", Trace);
}

UnicodeString TEditControllerConsoleUnit::GetElementName() {
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (Ident == nullptr || Ident->GetUnitID() == 0)
        return u"Empty Console";
    if (IPXObject* Object = EditObjectToPXObject(Ident))
        if (IVAQEditObject* Edit = Object->AsEditObject())
            return Edit->GetLabel();
    return Ident->GetText();
}

IIOUnit* TEditControllerConsoleUnit::GetSelectedUnit() {
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (Ident == nullptr)
        return nullptr;
    const uint16_t Kind = Ident->GetKind();
    const bool Named = Ident->GetUnitID() != 0 || Kind == 2 || Kind == 4 || Kind == 8;
    IBaseDevice* Device = GetContextDevice();
    return Named && Device != nullptr ? Device->GetIOUnitByID(Ident->GetUnitID()) : nullptr;
}

IVAQEditObject* TEditControllerConsoleUnit::DoCanSelect(IVAQEditObject* Object) {
    if (Object != nullptr || FConsole == nullptr || IsExecutingAction() || (GetStatesIntern() & kUpdateState) != 0 ||
        GetObjectCount() == 0 || GetContextDevice() == nullptr)
        return Object;
    TObjectsList Modules(nullptr, u"ECCUSubMntUnits");
    ListMountedModules(Modules);
    if (Modules.empty())
        return Object;
    TUnitItemKey Key;
    Key.DeviceID = GetContextDevice()->GetDeviceID();
    Key.Kind = TBUnitItemIdent::KindPort;
    Key.UnitID = static_cast<uint16_t>(Modules[0].id);
    Key.PortOrItem = static_cast<uint16_t>(Modules[0].tag);
    const int32_t Row = FindIdentRow(Key);
    return Row >= 0 ? GetObjectAt(Row) : Object;
}

// ---- the selectors

void TEditControllerConsoleUnit::UpdateConsoleCombos() {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (FGroupCombo == nullptr || FTypeCombo == nullptr || Edit == nullptr)
        return;
    FConsoleGroups.clear();
    Edit->GetConsoleGroups(FConsoleGroups);
    std::stable_sort(FConsoleGroups.begin(), FConsoleGroups.end(),
                     [](const TConsoleGroup& A, const TConsoleGroup& B) { return A.GroupID < B.GroupID; });
    TConsolePart Current;
    Edit->GetCurrentPartType(Current.PartType, Current.ModeID);
    IPXHWDBPort* Port = GetHWDBPort();
    std::vector<TConsoleComboItem> Groups;
    int32_t CurrentGroup = -1;
    for (const TConsoleGroup& Group : FConsoleGroups) {
        UnicodeString Text;
        if (Port != nullptr && Port->GetListText(u"CONSOLEGROUP", static_cast<int32_t>(Group.GroupID), Text))
            Text = Port->GetDisplayText(Text);
        if (CurrentGroup < 0 && std::find(Group.Parts.begin(), Group.Parts.end(), Current) != Group.Parts.end())
            CurrentGroup = static_cast<int32_t>(Groups.size());
        Groups.push_back({Text, Group.GroupID, 0});
    }
    FGroupCombo->SetItems(Groups);
    FGroupCombo->SetSelectedIndex(CurrentGroup);
    FGroupCombo->SetEnabled(CurrentGroup >= 0);
    FTypeCombo->SetEnabled(CurrentGroup >= 0);
    FTypeList.Clear();
    std::vector<TConsoleComboItem> Types;
    if (CurrentGroup < 0) {
        FTypeCombo->SetItems(Types);
        FTypeCombo->SetPlaceholder(u"filter consoles ...");
        FTypeCombo->SetSelectedIndex(-1);
        return;
    }
    Edit->ListConsoleTypes(FConsoleGroups[static_cast<size_t>(CurrentGroup)], FTypeList);
    IIOUnit* Unit = FConsole != nullptr ? FConsole->GetConsoleUnit() : nullptr;
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    int32_t CurrentType = -1;
    for (const TListObject& Entry : FTypeList) {
        Hwinfo_ns::IHWInfo* Record = Queries.GetPartInfo(static_cast<int32_t>(Entry.id));
        Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(Record);
        Hwinfo_ns::IHWInfo* ModeRecord =
            Record != nullptr ? Queries.GetPartMode(Record, static_cast<int32_t>(Entry.tag)) : nullptr;
        UnicodeString Text = Part != nullptr ? Part->GetName() : Platform::Format(u"%u", Entry.id);
        if (Entry.tag != 0 && ModeRecord != nullptr)
            Text += Platform::Format(u" (%s)", ModeRecord->GetDisplayName());
        Text += Platform::Format(u", %s", Part != nullptr ? Part->GetDescription() : UnicodeString());
        Hwinfo_ns::IHWPartMode* Mode = Hwinfo_ns::AsPartMode(ModeRecord);
        if (CurrentType < 0 && Own != nullptr && Entry.id == Own->GetPartNumber() && Mode != nullptr &&
            Mode->GetActiveFctBlockBits() == Own->GetModeBits())
            CurrentType = static_cast<int32_t>(Types.size());
        Types.push_back({Text, Entry.id, Entry.tag});
    }
    FTypeCombo->SetItems(Types);
    FTypeCombo->SetSelectedIndex(CurrentType);
}

void TEditControllerConsoleUnit::OnGroupComboChange() {
    const int32_t Index = FGroupCombo != nullptr ? FGroupCombo->GetSelectedIndex() : -1;
    const std::vector<TConsoleComboItem>& Items =
        FGroupCombo != nullptr ? FGroupCombo->GetItems() : std::vector<TConsoleComboItem>{};
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaConsoleChangeGroup);
    if (Index < 0 || static_cast<size_t>(Index) >= Items.size() || Parameters == nullptr)
        return;
    Parameters->SetParameter(u"GroupID", Items[static_cast<size_t>(Index)].Value);
    ExecuteAction(ecaConsoleChangeGroup, Parameters);
}

void TEditControllerConsoleUnit::OnTypeComboChange() {
    if (GetConsoleEditCtrl() == nullptr || FTypeCombo == nullptr)
        return;
    const int32_t Index = FTypeCombo->GetSelectedIndex();
    if (Index < 0 || static_cast<size_t>(Index) >= FTypeCombo->GetItems().size())
        return;
    const TConsoleComboItem Item = FTypeCombo->GetItems()[static_cast<size_t>(Index)];
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = Queries.GetPartInfo(static_cast<int32_t>(Item.Value));
    Hwinfo_ns::IHWInfo* Mode = Part != nullptr ? Queries.GetPartMode(Part, static_cast<int32_t>(Item.Mode)) : nullptr;
    Bo_ns::IBlockObject* ModeBlock = Mode != nullptr ? Mode->GetBlockObjectIntf() : nullptr;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaConsoleChangeType);
    if (Part == nullptr || Parameters == nullptr)
        return;
    Parameters->SetParameter(u"TypeID", Item.Value);
    Parameters->SetParameter(u"ModeID", ModeBlock != nullptr ? ModeBlock->GetID() : Item.Mode);
    ExecuteAction(ecaConsoleChangeType, Parameters);
}

// ---- the key carrier query

void TEditControllerConsoleUnit::DoHandleECMsg(EC_ns::TECMessage& Message) {
    if (Message.Msg != VAQ_WM_EC_GET_KEY_CARRIER) {
        TEditControllerPXIOUnit::DoHandleECMsg(Message);
        return;
    }
    Message.Result = 0;
    // The record lives on the sender's stack: only a blocking send is answered, a posted query is dropped.
    auto* Query = reinterpret_cast<TKeyCarrierQuery*>(Message.WParam);
    if (!Platform::InSendMessage() || Query == nullptr)
        return;
    // The carrier of the module the user selected, never that of another one: the selected rows in the order they
    // were selected, the first whose unit's carrier serves. A carrier serves when it holds keys, its unit's part
    // describes some, or its mode makes it a panel's carrier (a combined panel without keys still carries displays).
    for (const TListObject& Entry : GetSelectedList()) {
        TBUnitItemIdent* Ident = IdentOfObject(Entry.GetEditObject());
        IIOUnit* Unit = Ident != nullptr ? ResolveUnit(*Ident) : nullptr;
        IKeyCarrier* Carrier = Unit != nullptr ? Unit->GetUnitKeyCarrier() : nullptr;
        if (Carrier != nullptr &&
            (Carrier->GetKeyCount() > 0 || Unit->GetKeyDescriptionCount() > 0 || Carrier->GetCarrierMode() != 0)) {
            Query->Carrier = Carrier;
            Message.Result = 1;
            return;
        }
    }
}

// ---- what the frames call

bool TEditControllerConsoleUnit::ListControllerUnits(std::vector<TConsoleControllerPort>& Ports) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr && Edit->GetConsoleModuleControllerPorts(Ports) && !Ports.empty();
}

int32_t TEditControllerConsoleUnit::FilterPartModes(IIOUnit* Unit, TObjectsList& Modes) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr ? Edit->FilterPartModes(Unit, Modes) : 0;
}

int32_t TEditControllerConsoleUnit::ListOfferedModules(TObjectsList& Modules) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr ? Edit->ListOfferedModules(Modules) : 0;
}

bool TEditControllerConsoleUnit::SetACTSEnabled(bool On) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    if (Edit == nullptr)
        return false;
    Edit->SetAutoPrefilter(On);
    return true;
}

void TEditControllerConsoleUnit::SetPrefilter(const UnicodeString& GroupName) {
    if (IVAQConsoleEditControl* Edit = GetConsoleEditCtrl())
        Edit->SwitchConsoleGroupType(GroupName, true);
}

bool TEditControllerConsoleUnit::ConnectModuleControl(uint32_t CurrentPort, uint32_t ControllerID, uint32_t NewPort) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr && Edit->MoveControllerAssignment(CurrentPort, ControllerID, NewPort);
}

bool TEditControllerConsoleUnit::ConnectModuleNetSlot(uint32_t ControllerID, uint32_t NewPort) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr && Edit->AssignController(ControllerID, NewPort);
}

bool TEditControllerConsoleUnit::DisconnectModuleControl(uint32_t CurrentPort) {
    IVAQConsoleEditControl* Edit = GetConsoleEditCtrl();
    return Edit != nullptr && Edit->RemoveControllerAssignment(CurrentPort);
}

} // namespace Pxd_ns
