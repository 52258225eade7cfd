// The console edit controller: binding to a console unit, console groups and the prefilter, the change of the
// console's part type as one undo step, the criteria a console type must meet and the filter of interchange types.
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <unordered_set>

namespace Pxd_ns {

using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using Hwinfo_ns::IHWInfo;
using Hwinfo_ns::IHWInterface;
using Hwinfo_ns::IHWPartInfo;

namespace {

constexpr uint32_t kLogMsg = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t kLogGeneral = Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t kNoValue = 0x7FFFFFFF;
constexpr int32_t kEditTypeChange = 16;
constexpr int32_t kEditRemove = 18;
constexpr int32_t kEditUnit = 24;
constexpr int32_t kResultDone = 3;
constexpr int32_t kResultNotDone = 4;
const UnicodeString kMount = u"RESOURCE.MOUNT";
const UnicodeString kItemStatus = u"RESOURCE.ITEMSTATUS";
const UnicodeString kNoGroup = u"CONSOLEGROUP.CG_NONE";
// Mount paths longer than this are taken for loops in the hardware definitions.
constexpr int kMaxMountDepth = 64;

// The filter stopper of runs on the calling thread: never stops.
class TNeverStop final : public IConsoleFilterStopper {
public:
    bool StopRequested() override { return false; }
};
TNeverStop NeverStop;

IHWPartInfo* PartInfoOf(uint32_t TypeID) {
    return Hwinfo_ns::AsPartInfo(GetHWDBQueries().GetPartInfo(static_cast<int32_t>(TypeID)));
}

IHWPartInfo* PartInfoOf(IIOUnit* Unit) {
    return Unit != nullptr ? PartInfoOf(Unit->GetPartNumber()) : nullptr;
}

uint32_t RecordID(IHWInfo* Record) {
    Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? static_cast<uint32_t>(Block->GetID()) : 0;
}

// The id of the mode of the unit's current mode bits; 0 when no mode record has them.
uint32_t ModeIDOf(IIOUnit* Unit) {
    IHWPartInfo* Part = PartInfoOf(Unit);
    return Part != nullptr ? RecordID(Part->FindModeRecord(Unit->GetPartMode())) : 0;
}

// The "ActiveFctBlockBits" of the part's mode with the id; the part's default mode bits when that mode is missing.
uint32_t ModeBitsOf(IHWPartInfo* Part, uint32_t ModeID) {
    if (Part == nullptr)
        return 0;
    IHWInfo* Mode = GetHWDBQueries().GetPartMode(Part->GetPartRecord(), static_cast<int32_t>(ModeID));
    if (Hwinfo_ns::IHWPartMode* PartMode = Hwinfo_ns::AsPartMode(Mode))
        return PartMode->GetActiveFctBlockBits();
    return Part->GetDefaultModeFctBlockBits();
}

void ListMountInterfaces(IHWPartInfo* Part, uint32_t Bits, TObjectsList& List) {
    if (Part != nullptr)
        GetHWDBQueries().ListInterfaces(Part->GetPartRecord(), Bits, kMount, &List, nullptr);
}

// The unit's "UnitID" text.
UnicodeString UnitIDTextOf(IIOUnit* Unit) {
    auto* Object = dynamic_cast<TPXObject*>(Unit);
    return Object != nullptr ? Object->GetPropText(u"UnitID", nullptr, u"") : UnicodeString();
}

IHWInterface* InterfaceOf(const TListObject& Entry) {
    return Bo_ns::MemoCast<IHWInterface>(Entry.GetObject<IHWInfo>());
}

// The item status as a bit position: no value counts as 3.
uint32_t StatusBit(const Hwinfo_ns::TKindedValue& Value) {
    const uint32_t Status = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : kNoValue;
    return 1u << ((Status == kNoValue ? 3u : Status) & 31u);
}

TListObject TypeEntry(IHWPartInfo* Part, uint32_t TypeID, uint32_t ModeID, const UnicodeString& Name = {}) {
    if (Part == nullptr)
        return TListObject(TypeID, Name, ModeID);
    return TListObject(Part->GetPartRecord(), TypeID, Name, ModeID);
}

} // namespace

TVAQConsoleEditCtrlr::TVAQConsoleEditCtrlr() : TVAQUnitEditController(u"ConsoleEditCtrlr") {
    if (Hwinfo_ns::IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr()) {
        const Hwinfo_ns::TKindedValue Value = DB->GetDefineByName(u"PartType.PT_CONSOLE_DUMMY");
        FDummyConsoleType = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : 0;
    }
}

TVAQConsoleEditCtrlr::~TVAQConsoleEditCtrlr() {
    // The tasks' runs end and their queued results go before the controller they report to.
    FCompatTask.Detach();
    FIntchgTask.Detach();
    FConsoleUnit = nullptr;
}

void TVAQConsoleEditCtrlr::CancelTasks() {
    CancelPartsFilter();
    FCompatTask.Cancel();
    FIntchgTask.Cancel();
}

void TVAQConsoleEditCtrlr::AttachFilterTask() {
    TVAQUnitEditController::AttachFilterTask();
    FCompatTask.SetService(GetAsyncService());
    FIntchgTask.SetService(GetAsyncService());
}

void TVAQConsoleEditCtrlr::UpdatePartsBrowse(bool) {
    // While the console's type changes the request is dropped; the change asks again at its end.
    if (GetPartsBrowseView() == nullptr || FTypeChangeRunning)
        return;
    // Without a service the run is made on the calling thread; the browser's list is copied by the run's start.
    if (FCompatTask.GetExecutor() != nullptr)
        FCompatTask.Start(false);
    else
        FCompatTask.Start(true);
}

void TVAQConsoleEditCtrlr::FilterCompatibleParts(const TPartIDModeIDs& In, TPartIDModeIDs& Out) {
    const bool Restart = FCompatTask.GetExecutor() != nullptr && !FCompatTask.IsCancelled();
    CancelTasks();
    FCompatTask.RunOnList(In, Out);
    if (Restart)
        UpdatePartsBrowse(true);
}

IVAQConsoleEditControl* TVAQConsoleEditCtrlr::MakeConsoleEditControl() {
    return new TVAQConsoleEditCtrlr();
}

Bo_ns::IUndoManager* TVAQConsoleEditCtrlr::UndoOfDevice() {
    auto* Object = dynamic_cast<TPXObject*>(GetDevice());
    return Object != nullptr ? Object->GetUndoManager() : nullptr;
}

void TVAQConsoleEditCtrlr::ReportEditStop(int32_t Kind, int32_t Result) {
    FEditKind = Kind;
    FEditResult = Result;
    SetLastEdit(Kind, Result);
    if (OnEditStop)
        OnEditStop(this);
    if (FEditStopHandler)
        FEditStopHandler(nullptr);
}

// ---- binding

void TVAQConsoleEditCtrlr::SetConsoleUnit(IIOUnit* Unit) {
    if (Unit == FConsoleUnit)
        return;
    IBaseDevice* Device = nullptr;
    if (Unit != nullptr)
        if (IPXObject* Object = Unit->GetUnitPXObject())
            Device = Object->GetDevice();
    SetDevice(Device);
    ResetConsoleData();
    FConsoleUnit = Unit;
    FSelectedModule = TUnitItemAddr(0, Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0);
    SetSelectedUnit(TUECSelectedIdent{});
    UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
    const bool ACTS = Unit == nullptr || Unit->GetPartNumber() == FDummyConsoleType;
    // A change of the automatic selection works the groups out already.
    if (ACTS != FACTSEnabled)
        SetACTSEnabled(ACTS);
    else
        UpdateAvailableConsoles(0);
    if (OnConsoleUnitChanged)
        OnConsoleUnitChanged(this);
}

void TVAQConsoleEditCtrlr::SetACTSEnabled(bool On) {
    if (On == FACTSEnabled)
        return;
    FACTSEnabled = On;
    FPrefilterName.clear();
    UpdateAvailableConsoles(0);
    if (OnACTSEnabledChanged)
        OnACTSEnabledChanged(this);
}

void TVAQConsoleEditCtrlr::UpdateMountInterfaces(IIOUnit* Unit, TObjectsList& List) {
    List.Clear();
    if (Unit != nullptr)
        ListMountInterfaces(PartInfoOf(Unit), Unit->GetPartMode(), List);
}

void TVAQConsoleEditCtrlr::ResetConsoleData() {
    VAQLog(kLogGeneral, u"CEC::ResetConsoleData, ...");
    CancelTasks();
    FConsMntIFs.Clear();
    FConsoleGroups.clear();
    InterchangeTypes.Clear();
}

void TVAQConsoleEditCtrlr::ResetDeviceData() {
    VAQLog(kLogGeneral, u"CEC::ResetDeviceData, ...");
    ResetConsoleData();
}

void TVAQConsoleEditCtrlr::SetDevice(IBaseDevice* Device) {
    if (Device != GetDevice())
        ResetDeviceData();
    TVAQUnitEditController::SetDevice(Device);
}

void TVAQConsoleEditCtrlr::Shutdown() {
    VAQLog(kLogGeneral, u"CEC::Shutdown ...");
    FConsoleUnit = nullptr;
    FSelectedModule = TUnitItemAddr(0, 0, 0);
    FPrefilterName.clear();
    ResetDeviceData();
    FCompatTask.Detach();
    FIntchgTask.Detach();
    FGroupsUpdating = false;
    FSettingType = false;
    TVAQUnitEditController::Shutdown();
}

// ---- console groups and the prefilter

void TVAQConsoleEditCtrlr::UpdateAvailableConsoles(int32_t Sync) {
    if (FTypeChangeRunning)
        return;
    FCompatListPending = true;
    ++FGroupsUpdates;
    // A start cancels a run that is queued or under way: only the last run's groups arrive. Without a service the
    // run is made on the calling thread.
    FIntchgTask.Start(Sync == 1 || FIntchgTask.GetExecutor() == nullptr);
}

void TVAQConsoleEditCtrlr::UpdateAvailableConsolesEnd(const UnicodeString& Name,
                                                      const std::deque<TCECConsoleGroup>* Groups) {
    FConsoleGroups.clear();
    FPrefilterAuto.Clear();
    if (Groups != nullptr)
        for (const TCECConsoleGroup& Group : *Groups) {
            FConsoleGroups.push_back(Group);
            if (Group.Number != 1)
                for (const TListObject& Type : Group.Types)
                    FPrefilterAuto.push_back(Type);
        }
    VAQLog(kLogMsg, u"CEC::UpdateAvailableConsolesEnd Auto-prefilter-count = %u, prefilter-consgrps-count = %u",
           static_cast<uint32_t>(FPrefilterAuto.size()), static_cast<uint32_t>(FConsoleGroups.size()));
    if (!Name.empty()) {
        SetPrefilter(Name, true);
        if (FCompatListPending && GetPartsBrowseView() != nullptr) {
            FCompatListPending = false;
            if (!FTypeChangeRunning)
                UpdatePartsBrowse(true);
        }
    }
    if (OnAvailableConsolesChanged)
        OnAvailableConsolesChanged(this, Groups);
    if (FDataChanged)
        FDataChanged();
}

bool TVAQConsoleEditCtrlr::SetPrefilter(const UnicodeString& Name, bool NoSwitch) {
    if (Name == FPrefilterName)
        return false;
    FPrefilterName = Name;
    if (TVAQPartsBrowseViewInterf* View = GetPartsBrowseView()) {
        const size_t Dot = Name.rfind(u'.');
        TObjectsList Roots(nullptr, u"CEC_HWTREE_ROOT");
        ListHWDBNamed(u"HWTREE_ROOT_" + (Dot == UnicodeString::npos ? Name : UnicodeString(Name.substr(Dot + 1))),
                      Roots);
        if (!Roots.empty())
            View->SetRootName(Roots[0].name);
        FCompatListPending = true;
    }
    FPrefilter.Clear();
    if (!FACTSEnabled || Name == kNoGroup) {
        TObjectsList Named(nullptr, u"CEC_PRFLTR_NAMED");
        ListHWDBNamed(Name, Named);
        for (const TListObject& Entry : Named)
            FPrefilter.push_back(Entry);
    } else {
        for (const TListObject& Entry : FPrefilterAuto)
            FPrefilter.push_back(Entry);
    }
    if (!NoSwitch && SwitchConsoleGroupType())
        UpdateAvailableConsoles(0);
    return true;
}

// ---- the console's part type

bool TVAQConsoleEditCtrlr::SetConsoleType(const TListObject& Type, bool UpdateViewsToo) {
    Bo_ns::IUndoManager* Undo = UndoOfDevice();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Done = false;
    bool Changed = false;
    try {
        if (FConsoleUnit != nullptr && !FSettingType) {
            const uint32_t OldType = FConsoleUnit->GetPartNumber();
            if (OldType != Type.id || ModeIDOf(FConsoleUnit) != Type.tag) {
                FSettingType = true;
                VAQLog(kLogMsg, u"CHanging console type of unit %s from %d to %d", FConsoleUnit->GetUnitName(),
                       static_cast<int32_t>(OldType), static_cast<int32_t>(Type.id));
                ResetConsoleData();
                Vaqinfo_ns::TFunctionProf Prof(u"TVAQConsoleEditCtrlr::SetConsoleType");
                IHWPartInfo* Part = PartInfoOf(Type.id);
                if (Part != nullptr) {
                    FTypeChangeRunning = true;
                    try {
                        if (OnChangeConsoleType)
                            Done = OnChangeConsoleType(this, FConsoleUnit, Type.tag, Type.id);
                        else
                            Done = FConsoleUnit->SetUnitType(Type.id, static_cast<int32_t>(Type.tag),
                                                             static_cast<int32_t>(ModeBitsOf(Part, Type.tag)));
                    } catch (...) {
                        FTypeChangeRunning = false;
                        throw;
                    }
                    FTypeChangeRunning = false;
                    Changed = Done;
                }
                if (Done) {
                    UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
                    UpdateAvailableConsoles(0);
                    ReportEditStop(kEditTypeChange, kResultDone);
                    if (UpdateViewsToo)
                        UpdateViews();
                }
                FSettingType = false;
            }
        }
    } catch (...) {
        FSettingType = false;
        if (Undo != nullptr)
            Undo->EndEdit(u"Change console type.");
        throw;
    }
    if (Undo != nullptr) {
        // A call that changed nothing leaves no step in the history.
        if (Changed)
            Undo->EndEdit(u"Change console type.");
        else
            Undo->UndoCurrent(u"Change console type.");
    }
    return Done;
}

bool TVAQConsoleEditCtrlr::BuildCriterionList(IIOUnit* Unit, IHWPartInfo* NewPart, TConsoleCriterionList& Crit,
                                              const TObjectsList& MountIFs) {
    uint32_t PortTypes = 0, PortIDTypes = 0;
    if (Unit != nullptr) {
        for (const TListObject& Entry : MountIFs) {
            IHWInfo* Record = Entry.GetObject<IHWInfo>();
            const uint32_t ID = RecordID(Record);
            if (ID == 0 || ID > 0xFFFF)
                continue;
            IIOUnit* Mounted = Unit->GetConnectedUnit(static_cast<uint16_t>(ID));
            if (Mounted == nullptr)
                continue;
            const uint16_t Facing = Mounted->GetPortOf(Unit);
            IHWPartInfo* MountedPart = PartInfoOf(Mounted);
            IHWInfo* Port = MountedPart != nullptr ? GetHWDBQueries().GetInterface(MountedPart->GetPartRecord(), Facing,
                                                                                   Mounted->GetPartMode())
                                                   : nullptr;
            TConsoleCriterion& C = Crit.emplace_back();
            C.Kind = cctHasPortIDType;
            C.ID = ID;
            C.Interface = Bo_ns::MemoCast<IHWInterface>(Port);
            ++PortIDTypes;
        }
        TConsoleCriterion& Status = Crit.emplace_back();
        Status.Kind = cctItemStatus;
        IHWPartInfo* Part = PartInfoOf(Unit);
        const Hwinfo_ns::TKindedValue Value =
            Part != nullptr ? Part->GetFctBlockConst(Unit->GetPartMode(), kItemStatus) : Hwinfo_ns::TKindedValue{};
        Status.ID = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : 0;
    }
    if (NewPart != nullptr) {
        TObjectsList IFs(nullptr, u"COEC_BLDCRLST_IFS");
        ListMountInterfaces(NewPart, NewPart->GetDefaultModeFctBlockBits(), IFs);
        for (const TListObject& Entry : IFs) {
            TConsoleCriterion& C = Crit.emplace_back();
            C.Kind = cctHasPortType;
            C.Interface = InterfaceOf(Entry);
            ++PortTypes;
        }
    }
    VAQLog(kLogMsg, u"CEC::BuildCriterionList done count-cctHasPortType = %u, count-cctHasPortIDType = %u", PortTypes,
           PortIDTypes);
    return true;
}

TConsoleSnapshot TVAQConsoleEditCtrlr::TakeConsoleSnapshot(IIOUnit* Unit) {
    TConsoleSnapshot Snapshot;
    if (Unit == nullptr)
        return Snapshot;
    Snapshot.HasConsole = true;
    Snapshot.UnitID = static_cast<uint16_t>(Unit->GetUnitBlockID());
    Snapshot.PartType = Unit->GetPartNumber();
    IHWPartInfo* Part = PartInfoOf(Unit);
    Snapshot.StatusBit = Part != nullptr ? StatusBit(Part->GetFctBlockConst(Unit->GetPartMode(), kItemStatus)) : 0;
    Snapshot.PortManager = Unit->GetUnitPortManager();
    if (Part != nullptr) {
        TObjectsList IFs(nullptr, u"COEC_SNPSHT_IFS");
        GetHWDBQueries().ListInterfaces(Part->GetPartRecord(), Unit->GetPartMode(), &IFs, nullptr);
        for (const TListObject& Entry : IFs) {
            const uint32_t ID = RecordID(Entry.GetObject<IHWInfo>());
            if (ID != 0 && ID <= 0xFFFF && Unit->GetConnectedUnit(static_cast<uint16_t>(ID)) != nullptr)
                Snapshot.Occupied.push_back(static_cast<uint16_t>(ID));
        }
        std::sort(Snapshot.Occupied.begin(), Snapshot.Occupied.end());
    }
    return Snapshot;
}

bool TVAQConsoleEditCtrlr::FilterInterchangeTypes(IIOUnit* Unit, const TConsoleCriterionList& Crit,
                                                  TObjectsList& Result, const TObjectsList& Prefilter,
                                                  IConsoleFilterStopper* Stopper, bool ReturnFirst,
                                                  uint32_t ItemStatusFilter) {
    return FilterInterchangeTypesOf(TakeConsoleSnapshot(Unit), Crit, Result, Prefilter, Stopper, ReturnFirst,
                                    ItemStatusFilter);
}

bool TVAQConsoleEditCtrlr::FilterInterchangeTypesOf(const TConsoleSnapshot& Console, const TConsoleCriterionList& Crit,
                                                    TObjectsList& Result, const TObjectsList& Prefilter,
                                                    IConsoleFilterStopper* Stopper, bool ReturnFirst,
                                                    uint32_t ItemStatusFilter) {
    Vaqinfo_ns::TFunctionProf Prof(u"FilterInterchangeTypes");
    Result.Clear();
    IConsoleFilterStopper& Stopping = Stopper != nullptr ? *Stopper : static_cast<IConsoleFilterStopper&>(NeverStop);
    // Once the stopper asked to stop it is not polled again.
    bool Stopped = false;
    auto StopNow = [&] { return Stopped || (Stopped = Stopping.StopRequested()); };
    bool HasPortType = false;
    for (const TConsoleCriterion& C : Crit)
        HasPortType = HasPortType || C.Kind == cctHasPortType;
    const uint32_t UnitStatusBit = Console.StatusBit;
    Hwinfo_ns::IUnitPortManager* PortManager = Console.PortManager;
    TObjectsList IFs(nullptr, u"COEC_FLTIC_IFS");
    for (const TListObject& E : Prefilter) {
        if (!Console.HasConsole || (ReturnFirst && !Result.empty()) || StopNow())
            break;
        IHWPartInfo* PI = PartInfoOf(E.id);
        if (PI == nullptr)
            continue;
        const uint32_t ModeBits = ModeBitsOf(PI, E.tag);
        IFs.Clear();
        ListMountInterfaces(PI, ModeBits, IFs);
        Prof.AddMark(u"HWInfoDBPtr->ListInterfaces(PI, ModeBits, STR_RES_MOUNT, &IFs, NULL)");
        bool AllPassed = true;
        bool PortTypePassed = false;
        for (const TConsoleCriterion& C : Crit) {
            if (!AllPassed || StopNow()) {
                AllPassed = false;
                break;
            }
            bool Passed = true;
            switch (C.Kind) {
            case cctHasPortType:
                Passed = false;
                for (const TListObject& Entry : IFs) {
                    if (StopNow())
                        break;
                    IHWInterface* IF = InterfaceOf(Entry);
                    if (IF == nullptr || Console.IsOccupied(RecordID(IF->GetHWInfo())))
                        continue;
                    if (C.Interface != nullptr && C.Interface->CanConnect(IF, nullptr, PortManager)) {
                        Passed = true;
                        break;
                    }
                }
                PortTypePassed = PortTypePassed || Passed;
                break;
            case cctHasPortIDType:
                Passed = false;
                for (const TListObject& Entry : IFs) {
                    if (StopNow())
                        break;
                    IHWInterface* IF = InterfaceOf(Entry);
                    if (IF != nullptr && RecordID(IF->GetHWInfo()) == C.ID && C.Interface != nullptr &&
                        C.Interface->CanConnect(IF, nullptr, PortManager)) {
                        Passed = true;
                        break;
                    }
                }
                break;
            case cctItemStatus:
                Passed =
                    ((UnitStatusBit | ItemStatusFilter) & StatusBit(PI->GetFctBlockConst(ModeBits, kItemStatus))) != 0;
                break;
            default:
                break;
            }
            AllPassed = Passed;
        }
        if (AllPassed && (!HasPortType || PortTypePassed)) {
            Result.push_back(TypeEntry(PI, E.id, E.tag));
            Prof.AddMark(u"Filtered an interchang type");
        }
    }
    VAQLog(kLogMsg,
           u"CEC::FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u, return-first = \"%s\"",
           static_cast<uint32_t>(Result.size()), static_cast<uint32_t>(Crit.size()),
           static_cast<uint32_t>(Prefilter.size()), ReturnFirst ? u"yes" : u"no");
    return !Result.empty();
}

TListObject TVAQConsoleEditCtrlr::SelectInterchangeType(bool TakeFirst) {
    if (FConsoleUnit != nullptr) {
        const uint32_t Current = FConsoleUnit->GetPartNumber();
        const uint32_t Mode = ModeIDOf(FConsoleUnit);
        bool Listed = false;
        for (const TListObject& Entry : InterchangeTypes)
            Listed = Listed || (Entry.id == Current && Entry.tag == Mode);
        if (Listed && !TakeFirst && Current != FDummyConsoleType)
            return TypeEntry(PartInfoOf(FConsoleUnit), Current, Mode);
    }
    for (const TListObject& Entry : InterchangeTypes)
        if (TakeFirst || Entry.id != FDummyConsoleType)
            return Entry;
    return TListObject();
}

bool TVAQConsoleEditCtrlr::SwitchConsolePartType(IHWPartInfo* PartInfo) {
    Vaqinfo_ns::TFunctionProf Prof(u"TVAQConsoleEditCtrlr::SwitchConsolePartType");
    if (FConsoleUnit == nullptr)
        return false;
    TConsoleCriterionList Crit;
    BuildCriterionList(FConsoleUnit, PartInfo, Crit, FConsMntIFs);
    // A module dropped on the placeholder, or automatic selection off: every fitting type; else the first.
    const bool All = !FACTSEnabled || (PartInfo != nullptr && FConsoleUnit->GetPartNumber() == FDummyConsoleType);
    bool Result =
        FilterInterchangeTypes(FConsoleUnit, Crit, InterchangeTypes, FPrefilter, &NeverStop, !All, GetItemStatusMask());
    VAQLog(kLogMsg,
           u"CEC::SwitchConsolePartType - FilterInterchangeTypes(%s) done count = %u, crit-size = %u, "
           u"prefilter-size = %u",
           All ? u"auto OFF" : u"auto ON", static_cast<uint32_t>(InterchangeTypes.size()),
           static_cast<uint32_t>(Crit.size()), static_cast<uint32_t>(FPrefilter.size()));
    if (Result) {
        const TListObject NewType = SelectInterchangeType(false);
        Result = NewType.id != 0 && SetConsoleType(NewType, true);
    }
    return Result;
}

bool TVAQConsoleEditCtrlr::SwitchConsoleGroupType() {
    if (FConsoleUnit == nullptr)
        return false;
    TConsoleCriterionList Crit;
    BuildCriterionList(FConsoleUnit, nullptr, Crit, FConsMntIFs);
    const bool Result = FilterInterchangeTypes(FConsoleUnit, Crit, InterchangeTypes, FPrefilter, &NeverStop, false,
                                               GetItemStatusMask());
    VAQLog(kLogMsg,
           u"CEC::SwitchConsoleGroupType - FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u",
           static_cast<uint32_t>(InterchangeTypes.size()), static_cast<uint32_t>(Crit.size()),
           static_cast<uint32_t>(FPrefilter.size()));
    if (Result) {
        bool Mounted = false;
        for (const TConsoleCriterion& C : Crit)
            Mounted = Mounted || C.Kind == cctHasPortType || C.Kind == cctHasPortIDType;
        const TListObject NewType = SelectInterchangeType(!Mounted);
        if (NewType.id != 0)
            SetConsoleType(NewType, true);
    }
    return Result;
}

bool TVAQConsoleEditCtrlr::FilterModes(IIOUnit* Unit, TObjectsList& List) {
    if (Unit == nullptr)
        return false;
    for (TListObject& Entry : List) {
        Entry.tag |= Entry.id;
        Entry.id = Unit->GetPartNumber();
    }
    TObjectsList IFs(nullptr, u"COEC_FLTMDS_IFS");
    UpdateMountInterfaces(Unit, IFs);
    TConsoleCriterionList Crit;
    BuildCriterionList(Unit, nullptr, Crit, IFs);
    TObjectsList Result(nullptr, u"COEC_FLTMDS_RES");
    const bool Passed = FilterInterchangeTypes(Unit, Crit, Result, List, &NeverStop, false, GetItemStatusMask());
    if (Passed) {
        List.Clear();
        IHWPartInfo* Part = PartInfoOf(Unit);
        for (const TListObject& Entry : Result) {
            IHWInfo* Mode = Part != nullptr
                                ? GetHWDBQueries().GetPartMode(Part->GetPartRecord(), static_cast<int32_t>(Entry.tag))
                                : nullptr;
            List.push_back(Mode != nullptr ? TListObject(Mode, RecordID(Mode), Entry.name, 0)
                                           : TListObject(0u, Entry.name, 0));
        }
    }
    return Passed;
}

// ---- overrides of the painter controller

void TVAQConsoleEditCtrlr::SetPartsBrowseView(TVAQPartsBrowseViewInterf* View) {
    TVAQUnitEditController::SetPartsBrowseView(View);
    // A new browser gets the list of parts that fit the console at once (unless the console's type is changing).
    if (View != nullptr) {
        FCompatListPending = false;
        if (!FTypeChangeRunning)
            UpdatePartsBrowse(true);
    }
}

void TVAQConsoleEditCtrlr::SetItemFilter(uint32_t Filter) {
    SetItemStatusMask(Filter);
    UpdateAvailableConsoles(0);
}

bool TVAQConsoleEditCtrlr::IsUnitEditable(uint16_t UnitID) {
    if (GetDevice() == nullptr)
        return false;
    IIOUnit* Unit = GetUnitByID(UnitID);
    return Unit != nullptr && Unit != FConsoleUnit && !Unit->IsInitialising();
}

uint16_t TVAQConsoleEditCtrlr::ModuleWordOf(uint16_t UnitID) {
    if (UnitID == 0 || FConsoleUnit == nullptr || GetDevice() == nullptr || UnitID == FConsoleUnit->GetUnitBlockID())
        return 0;
    // The mount path of the unit up to the console: the step whose parent is the console is the module.
    std::unordered_set<IIOUnit*> Seen;
    IIOUnit* Step = GetUnitByID(UnitID);
    for (int Depth = 0; Step != nullptr && Depth < kMaxMountDepth && Seen.insert(Step).second; ++Depth) {
        IIOUnit* Parent = Step->GetParentUnit();
        if (Parent == FConsoleUnit || MountPlaceOf(Step) != 0)
            return static_cast<uint16_t>(Step->GetUnitBlockID());
        Step = Parent;
    }
    return 0;
}

void TVAQConsoleEditCtrlr::SelectUnit(const TUnitItemAddr& Ident) {
    const TUnitItemAddr& Current = GetSelectedUnitIdent().Addr;
    if (!(Ident == Current) && Ident.UnitID != 0 && FConsoleUnit != nullptr && GetDevice() != nullptr)
        FSelectedModule.UnitID = ModuleWordOf(Ident.UnitID);
}

void TVAQConsoleEditCtrlr::SetSelectedUnit(const TUECSelectedIdent& Ident, bool Flag) {
    TVAQUnitEditController::SetSelectedUnit(Ident, Flag);
    FSelectedModule.UnitID = ModuleWordOf(Ident.Addr.UnitID);
}

bool TVAQConsoleEditCtrlr::EditUnit(IIOUnit* Unit, int32_t A, int32_t B) {
    FEditKind = kEditUnit;
    FEditResult = kResultNotDone;
    SetLastEdit(FEditKind, FEditResult);
    CancelTasks();
    if (Unit == nullptr)
        return false;
    const bool Done = Unit->SetModeBits(static_cast<uint32_t>(A), static_cast<uint32_t>(B));
    FEditResult = Done ? kResultDone : kResultNotDone;
    if (Unit == FConsoleUnit)
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
    UpdateViews();
    if (Unit == GetSelectedUnit() && OnSelectedUnitEdited)
        OnSelectedUnitEdited(this);
    if (Done)
        ReportEditStop(kEditUnit, kResultDone);
    UpdateAvailableConsoles(0);
    return Done;
}

int32_t TVAQConsoleEditCtrlr::RemoveUnit(IIOUnit* Unit) {
    int32_t Result = kResultNotDone;
    IBaseDevice* Device = GetDevice();
    bool Listed = false;
    if (Device != nullptr && Unit != nullptr)
        for (uint32_t Index = 0; Index < Device->GetIOUnitCount() && !Listed; ++Index)
            Listed = Device->GetIOUnitAt(Index) == Unit;
    if (Listed) {
        CancelTasks();
        BeginDeleteUnits();
        IIOUnit* Target =
            Unit->GetParentUnit() != nullptr && Unit->GetParentUnit() != FConsoleUnit ? Unit->GetParentUnit() : Unit;
        const auto TargetID = static_cast<uint16_t>(Target->GetUnitBlockID());
        if (GetSelectedUnitIdent().Addr.UnitID == TargetID || FSelectedModule.UnitID == TargetID) {
            SetSelectedUnit(TUECSelectedIdent{});
            FSelectedModule.UnitID = 0;
        }
        const bool Deleted = Device->DeleteIOUnit(Target);
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
        if (Deleted) {
            if (FACTSEnabled)
                SwitchConsolePartType(nullptr);
            Result = kResultDone;
        }
        EndDeleteUnits();
        UpdateAvailableConsoles(0);
    }
    ReportEditStop(kEditRemove, Result);
    return Result;
}

void TVAQConsoleEditCtrlr::HandlePartDragBegin(const TPartIDModeID& Part, bool& UpdateViewsToo, bool& Handled) {
    Handled = true;
    if (!FACTSEnabled || FConsoleUnit == nullptr || GetDevice() == nullptr)
        return;
    Vaqinfo_ns::TFunctionProf Prof(u"TVAQConsoleEditCtrlr::HandlePartDragBegin");
    if (SwitchConsolePartType(PartInfoOf(Part.TypeID))) {
        UpdateAvailableConsoles(0);
        UpdateViewsToo = true;
        if (OnEditStop)
            ReportEditStop(kEditTypeChange, kResultDone);
    }
}

bool TVAQConsoleEditCtrlr::CheckDragObject(EC_ns::TVAQUnitDragCtrlObj* Drag, bool& Handled) {
    if (Drag == nullptr)
        return false;
    switch (Drag->EditType) {
    case 1:
    case 7:
        Handled = true;
        Drag->DragState = 2;
        return true;
    case 2:
        Handled = true;
        return true;
    case 3: {
        Handled = true;
        Drag->DragState = 2;
        const TUnitItemAddr& Item = Drag->SrcAddr;
        if (FConsoleUnit != nullptr && FConsoleUnit->GetPartNumber() != FDummyConsoleType && Item.PortOrItem != 0 &&
            Item.UnitID != 0 && Item.UnitID == FConsoleUnit->GetUnitBlockID()) {
            // The console's mount place of the item's port must take the dragged module.
            IIOUnit* Module = GetUnitByID(Item.PortOrItem);
            if (Module != nullptr &&
                FConsoleUnit->CanConnectPortTo(Drag->DstAddr.PortOrItem, Module, Module->GetPortOf(FConsoleUnit)))
                Drag->DragState = 1;
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- the console unit controller's questions

void TVAQConsoleEditCtrlr::SwitchConsoleGroupType(const UnicodeString& GroupName, bool Flag) {
    // The console unit controller names a group by its define ("CONSOLE_GROUPS.<group>"); its list of console
    // types is "CONSOLEGROUP.<group>".
    static const UnicodeString kDefinePrefix = u"CONSOLE_GROUPS.";
    if (GroupName.UpperCase().starts_with(kDefinePrefix))
        SetPrefilter(u"CONSOLEGROUP." + GroupName.substr(kDefinePrefix.size()), Flag);
    else
        SetPrefilter(GroupName, Flag);
}

bool TVAQConsoleEditCtrlr::SwitchConsolePartType(const TListObject& Entry, uint32_t) {
    return SetConsoleType(Entry, true);
}

void TVAQConsoleEditCtrlr::GetConsoleGroups(std::vector<TConsoleGroup>& Groups) {
    Groups.clear();
    for (const TCECConsoleGroup& Group : FConsoleGroups) {
        TConsoleGroup& Out = Groups.emplace_back();
        Out.GroupID = Group.Number;
        for (const TListObject& Type : Group.Types)
            Out.Parts.push_back({Type.id, Type.tag});
    }
}

void TVAQConsoleEditCtrlr::ListConsoleTypes(const TConsoleGroup& Group, TObjectsList& Types) {
    Types.Clear();
    for (const TConsolePart& Part : Group.Parts)
        Types.push_back(TypeEntry(PartInfoOf(Part.PartType), Part.PartType, Part.ModeID));
}

void TVAQConsoleEditCtrlr::GetCurrentPartType(uint32_t& PartType, uint32_t& ModeID) {
    PartType = FConsoleUnit != nullptr ? FConsoleUnit->GetPartNumber() : 0;
    ModeID = FConsoleUnit != nullptr ? ModeIDOf(FConsoleUnit) : 0;
}

void TVAQConsoleEditCtrlr::GetCurrentEdit(int32_t& Kind, int32_t& State) {
    Kind = FEditKind;
    State = FEditResult;
}

int32_t TVAQConsoleEditCtrlr::ListOfferedModules(TObjectsList& Modules) {
    Modules.Clear();
    for (const TListObject& Entry : InterchangeTypes)
        Modules.push_back(Entry);
    return static_cast<int32_t>(Modules.size());
}

// ---- control assignment of the console's modules

namespace {

const UnicodeString kAssignProvided = u"RESOURCE.ASSIGN_MOD_PROVIDED";
const UnicodeString kAssignRequired = u"RESOURCE.ASSIGN_MOD_REQUIRED";
constexpr int32_t kEditConnectControl = 21;
constexpr int32_t kEditDisconnectControl = 22;
constexpr int32_t kEditConnectNetSlot = 23;

IHWInterface* InterfaceOfPort(IIOUnit* Unit, uint16_t Port) {
    IHWPartInfo* Part = PartInfoOf(Unit);
    return Part != nullptr ? Bo_ns::MemoCast<IHWInterface>(
                                 GetHWDBQueries().GetInterface(Part->GetPartRecord(), Port, Unit->GetPartMode()))
                           : nullptr;
}

// The ids of the unit's interfaces under its mode bits (with a resource: those that have it).
std::vector<uint16_t> PortsOf(IIOUnit* Unit, const UnicodeString& Resource, const char16_t* ListName) {
    std::vector<uint16_t> Ports;
    IHWPartInfo* Part = PartInfoOf(Unit);
    if (Part == nullptr)
        return Ports;
    TObjectsList IFs(nullptr, ListName);
    if (Resource.empty())
        GetHWDBQueries().ListInterfaces(Part->GetPartRecord(), Unit->GetPartMode(), &IFs, nullptr);
    else
        GetHWDBQueries().ListInterfaces(Part->GetPartRecord(), Unit->GetPartMode(), Resource, &IFs, nullptr);
    for (const TListObject& Entry : IFs) {
        const uint32_t ID = RecordID(Entry.GetObject<IHWInfo>());
        if (ID != 0 && ID <= 0xFFFF)
            Ports.push_back(static_cast<uint16_t>(ID));
    }
    return Ports;
}

bool ProvidesAssignment(IIOUnit* Unit) {
    IHWPartInfo* Part = PartInfoOf(Unit);
    return Part != nullptr && Part->GetFctBlockConst(Unit->GetPartMode(), kAssignProvided).IsValid();
}

// Whether the list of module positions that the controller port may serve holds the position.
bool ServesPosition(uint32_t OwnerType, uint16_t Port, uint16_t Position) {
    TObjectsList Positions(nullptr, u"COEC_GTCONSMDCTLRPTS_PTS");
    ListHWDBNamed(Platform::Format(u"CNTRLR_PORTS_ID%u_P%u", OwnerType, static_cast<uint32_t>(Port)), Positions);
    return std::any_of(Positions.begin(), Positions.end(),
                       [Position](const TListObject& Entry) { return Entry.id == Position; });
}

bool Contains(const std::vector<TUnitItemAddr>& Ports, const TUnitItemAddr& Addr) {
    return std::find(Ports.begin(), Ports.end(), Addr) != Ports.end();
}

} // namespace

uint16_t TVAQConsoleEditCtrlr::NetSlotPortOf(IIOUnit* Module) {
    IHWPartInfo* Part = PartInfoOf(Module);
    if (Part == nullptr)
        return 0;
    TObjectsList IFs(nullptr, u"COEC_MDNTSLT_IFS");
    GetHWDBQueries().ListInterfaces(Part->GetPartRecord(), Module->GetPartMode(), &IFs, nullptr);
    for (const TListObject& Entry : IFs) {
        IHWInterface* Interface = InterfaceOf(Entry);
        if (Hwinfo_ns::GetInterfaceName(Interface).UpperCase().starts_with(u"MXNETSLOT")) {
            const uint32_t ID = RecordID(Entry.GetObject<IHWInfo>());
            return ID <= 0xFFFF ? static_cast<uint16_t>(ID) : 0;
        }
    }
    return 0;
}

uint16_t TVAQConsoleEditCtrlr::GetModuleNetSlotPort() {
    return NetSlotPortOf(GetSelectedUnit());
}

uint16_t TVAQConsoleEditCtrlr::MountPlaceOf(IIOUnit* Unit) {
    // A unit may also be wired to a controller port of the console: only a mount place counts.
    for (const TListObject& Place : FConsMntIFs) {
        const uint32_t ID = RecordID(Place.GetObject<IHWInfo>());
        if (ID != 0 && ID <= 0xFFFF && FConsoleUnit->GetConnectedUnit(static_cast<uint16_t>(ID)) == Unit)
            return static_cast<uint16_t>(ID);
    }
    return 0;
}

uint16_t TVAQConsoleEditCtrlr::PositionOf(IIOUnit* Module) {
    if (FConsoleUnit == nullptr)
        return 0;
    std::unordered_set<IIOUnit*> Seen;
    IIOUnit* Step = Module;
    for (int Depth = 0; Step != nullptr && Step != FConsoleUnit && Depth < kMaxMountDepth && Seen.insert(Step).second;
         ++Depth) {
        if (const uint16_t Place = MountPlaceOf(Step))
            return Place;
        Step = Step->GetParentUnit();
    }
    return 0;
}

bool TVAQConsoleEditCtrlr::StandardPortOf(uint16_t Position, IIOUnit*& Owner, uint16_t& Port) {
    Owner = nullptr;
    Port = 0;
    IBaseDevice* Device = GetDevice();
    if (FConsoleUnit == nullptr || Device == nullptr || Position == 0 ||
        Device->GetIOUnitByID(static_cast<uint16_t>(FConsoleUnit->GetUnitBlockID())) != FConsoleUnit)
        return false;
    // The console's mount place names the standard control port of the module mounted there as its first
    // parameter.
    IHWInterface* Place = InterfaceOfPort(FConsoleUnit, Position);
    const uint32_t Standard = Place != nullptr ? Place->GetParam(0) : 0;
    if (Standard == 0 || Standard > 0xFFFF || InterfaceOfPort(FConsoleUnit, static_cast<uint16_t>(Standard)) == nullptr)
        return false;
    Owner = FConsoleUnit;
    Port = static_cast<uint16_t>(Standard);
    return true;
}

uint32_t TVAQConsoleEditCtrlr::GetConsoleModuleControllerPorts(TObjectsList& Out) {
    IIOUnit* Module = GetSelectedUnit();
    IBaseDevice* Device = GetDevice();
    const uint16_t Position = PositionOf(Module);
    if (Device == nullptr || FConsoleUnit == nullptr || Module == nullptr || FSelectedModule.UnitID == 0 ||
        Position == 0)
        return 0;
    const uint16_t NetSlot = NetSlotPortOf(Module);
    IHWInterface* NetSlotIF = InterfaceOfPort(Module, NetSlot);
    if (NetSlotIF == nullptr)
        return 0;
    IIOUnit* StdOwner = nullptr;
    uint16_t StdPort = 0;
    StandardPortOf(Position, StdOwner, StdPort);
    // The controllers: the console, its sub units and the units mounted on it that provide module assignment.
    std::vector<IIOUnit*> Controllers{FConsoleUnit};
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        if (Unit != nullptr && Unit != FConsoleUnit && Unit != Module && ProvidesAssignment(Unit) &&
            (Unit->GetParentUnit() == FConsoleUnit || MountPlaceOf(Unit) != 0))
            Controllers.push_back(Unit);
    }
    std::vector<TUnitItemAddr> Added;
    uint32_t Count = 0;
    for (IIOUnit* Owner : Controllers) {
        const auto OwnerID = static_cast<uint16_t>(Owner->GetUnitBlockID());
        for (uint16_t Port : PortsOf(Owner, UnicodeString(), u"COEC_GTCONSMDCTLRPTS_IFS")) {
            const TUnitItemAddr Addr(OwnerID, Port);
            if (Contains(Added, Addr))
                continue;
            IIOUnit* Held = Owner->GetConnectedUnit(Port);
            if (Held != nullptr && Held != Module)
                continue;
            IHWInterface* PortIF = InterfaceOfPort(Owner, Port);
            if (PortIF == nullptr ||
                !PortIF->CanConnect(NetSlotIF, Owner->GetUnitPortManager(), Module->GetUnitPortManager()))
                continue;
            if (Held != Module && !ServesPosition(Owner->GetPartNumber(), Port, Position))
                continue;
            Added.push_back(Addr);
            UnicodeString Name = Platform::Format(u"%s (%s), Port %u", UnitIDTextOf(Owner), Owner->GetPortName(Port),
                                                  static_cast<uint32_t>(Port));
            if (Owner == StdOwner && Port == StdPort)
                Name += u" - standard";
            Out.push_back(TListObject(Owner, Port, Name, Held != nullptr ? 1u : 0u));
            ++Count;
        }
    }
    return Count;
}

uint32_t TVAQConsoleEditCtrlr::ValidControllerPortsOf(IIOUnit* Module, std::vector<TUnitItemAddr>& Ports) {
    IBaseDevice* Device = GetDevice();
    const uint16_t Position = PositionOf(Module);
    if (Device == nullptr || FConsoleUnit == nullptr || Module == nullptr || Position == 0)
        return 0;
    IHWInterface* NetSlotIF = InterfaceOfPort(Module, NetSlotPortOf(Module));
    if (NetSlotIF == nullptr)
        return 0;
    std::vector<IIOUnit*> Providers{FConsoleUnit};
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        if (Unit != nullptr && Unit != FConsoleUnit && Unit->GetParentUnit() == FConsoleUnit &&
            ProvidesAssignment(Unit))
            Providers.push_back(Unit);
    }
    uint32_t Count = 0;
    for (IIOUnit* Owner : Providers)
        for (uint16_t Port : PortsOf(Owner, UnicodeString(), u"COEC_GTCONSMDVLSCTLRPTS_IFS")) {
            IHWInterface* PortIF = InterfaceOfPort(Owner, Port);
            const TUnitItemAddr Addr(static_cast<uint16_t>(Owner->GetUnitBlockID()), Port);
            if (PortIF != nullptr &&
                PortIF->CanConnect(NetSlotIF, Owner->GetUnitPortManager(), Module->GetUnitPortManager()) &&
                ServesPosition(Owner->GetPartNumber(), Port, Position) && !Contains(Ports, Addr)) {
                Ports.push_back(Addr);
                ++Count;
            }
        }
    return Count;
}

uint32_t TVAQConsoleEditCtrlr::GetConsoleModuleValidControllerPorts(std::vector<TUnitItemAddr>& Ports) {
    if (FSelectedModule.UnitID == 0)
        return 0;
    return ValidControllerPortsOf(GetSelectedUnit(), Ports);
}

bool TVAQConsoleEditCtrlr::AsUndoStep(const UnicodeString& Name, const std::function<bool()>& Change) {
    // The console's tasks stop first; the step restarts the compatible parts after it.
    CancelTasks();
    return AsOneStep(Name, Change);
}

IIOUnit* TVAQConsoleEditCtrlr::ControlTarget(uint16_t UnitID, uint16_t PortID) {
    // A port of the console is connected on the console unit itself, whichever unit id was given.
    if (FConsoleUnit != nullptr && UnitID == FConsoleUnit->GetUnitBlockID())
        return FConsoleUnit;
    IIOUnit* Unit = GetUnitByID(UnitID);
    if (Unit != nullptr && FConsoleUnit != nullptr && Unit->GetParentUnit() == FConsoleUnit &&
        InterfaceOfPort(Unit, PortID) == nullptr && InterfaceOfPort(FConsoleUnit, PortID) != nullptr)
        return FConsoleUnit;
    return Unit;
}

bool TVAQConsoleEditCtrlr::ConnectModuleControl(uint16_t ModulePort, uint16_t UnitID, uint16_t PortID) {
    FEditKind = kEditConnectControl;
    FEditResult = kResultNotDone;
    SetLastEdit(FEditKind, FEditResult);
    IIOUnit* Module = GetSelectedUnit();
    IIOUnit* Target = GetDevice() != nullptr ? ControlTarget(UnitID, PortID) : nullptr;
    if (Module == nullptr || Target == nullptr || ModulePort == 0 || PortID == 0 || Target == Module)
        return false;
    const bool Done = AsUndoStep(u"Connect module control", [&] {
        if (Module->GetConnectedUnit(ModulePort) != nullptr && !Module->DisconnectPort(ModulePort))
            return false;
        return Module->ConnectPort(ModulePort, Target, PortID, false);
    });
    if (Done)
        ReportEditStop(kEditConnectControl, kResultDone);
    return Done;
}

bool TVAQConsoleEditCtrlr::DisconnectModuleControl(uint16_t ModulePort) {
    FEditKind = kEditDisconnectControl;
    FEditResult = kResultNotDone;
    SetLastEdit(FEditKind, FEditResult);
    IIOUnit* Module = GetSelectedUnit();
    if (Module == nullptr || GetDevice() == nullptr || ModulePort == 0 ||
        Module->GetConnectedUnit(ModulePort) == nullptr)
        return false;
    const bool Done = AsUndoStep(u"Disconnect module control", [&] { return Module->DisconnectPort(ModulePort); });
    if (Done)
        ReportEditStop(kEditDisconnectControl, kResultDone);
    return Done;
}

bool TVAQConsoleEditCtrlr::ConnectModuleNetSlot(uint16_t UnitID, uint16_t PortID) {
    FEditKind = kEditConnectNetSlot;
    FEditResult = kResultNotDone;
    SetLastEdit(FEditKind, FEditResult);
    IIOUnit* Module = GetSelectedUnit();
    IIOUnit* Target = GetDevice() != nullptr ? ControlTarget(UnitID, PortID) : nullptr;
    const uint16_t NetSlot = NetSlotPortOf(Module);
    if (Module == nullptr || Target == nullptr || NetSlot == 0 || PortID == 0 || Target == Module)
        return false;
    const bool Done = AsUndoStep(u"Connect module net slot", [&] {
        if (Module->GetConnectedUnit(NetSlot) != nullptr && !Module->DisconnectPort(NetSlot))
            return false;
        return Module->ConnectPort(NetSlot, Target, PortID, false);
    });
    if (Done)
        ReportEditStop(kEditConnectNetSlot, kResultDone);
    return Done;
}

bool TVAQConsoleEditCtrlr::CheckModuleConnectionOf(IIOUnit* Module, bool ToStandard, bool AllowChange) {
    const uint16_t NetSlot = NetSlotPortOf(Module);
    IIOUnit* Held = nullptr;
    uint16_t HeldPort = 0;
    if (NetSlot == 0 || !GetConnectedPartner(Module, NetSlot, false, HeldPort, Held) || FConsoleUnit == nullptr)
        return false;
    std::vector<TUnitItemAddr> Valid;
    if (ValidControllerPortsOf(Module, Valid) == 0)
        return false;
    const TUnitItemAddr Current(static_cast<uint16_t>(Held->GetUnitBlockID()), HeldPort);
    IIOUnit* StdOwner = nullptr;
    uint16_t StdPort = 0;
    const bool HasStandard = StandardPortOf(PositionOf(Module), StdOwner, StdPort);
    const TUnitItemAddr Standard =
        HasStandard ? TUnitItemAddr(static_cast<uint16_t>(StdOwner->GetUnitBlockID()), StdPort) : TUnitItemAddr();
    const bool StandardValid = HasStandard && Contains(Valid, Standard);
    IIOUnit* AtStandard = HasStandard ? StdOwner->GetConnectedUnit(StdPort) : nullptr;
    auto MoveToStandard = [&] {
        return Module->DisconnectPort(NetSlot) && Module->ConnectPort(NetSlot, StdOwner, StdPort, false);
    };
    if (ToStandard) {
        if (HasStandard && Current == Standard)
            return true;
        if (!AllowChange || !StandardValid || AtStandard != nullptr)
            return false;
        return MoveToStandard();
    }
    if (Contains(Valid, Current))
        return true;
    if (!AllowChange)
        return false;
    if (!HasStandard)
        return Module->DisconnectPort(NetSlot);
    if (!StandardValid)
        return false;
    if (AtStandard == nullptr)
        return MoveToStandard();
    return Module->DisconnectPort(NetSlot);
}

bool TVAQConsoleEditCtrlr::CheckModuleControllerConnection(bool ToStandard, bool AllowChange) {
    IIOUnit* Module = GetSelectedUnit();
    if (Module == nullptr || FSelectedModule.UnitID == 0)
        return false;
    if (!AllowChange)
        return CheckModuleConnectionOf(Module, ToStandard, false);
    bool Result = false;
    AsUndoStep(u"Check module control", [&] {
        Result = CheckModuleConnectionOf(Module, ToStandard, true);
        return true;
    });
    return Result;
}

uint32_t TVAQConsoleEditCtrlr::GetInvalidControllerConnectedModules(TObjectsList& Missing, TObjectsList* Wrong) {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || FConsoleUnit == nullptr)
        return 0;
    uint32_t Count = 0;
    std::vector<IIOUnit*> Units;
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        if (Unit != nullptr && Unit != FConsoleUnit && PositionOf(Unit) != 0)
            Units.push_back(Unit);
    }
    for (IIOUnit* Unit : Units) {
        const uint16_t Position = PositionOf(Unit);
        IIOUnit* StdOwner = nullptr;
        uint16_t StdPort = 0;
        if (!StandardPortOf(Position, StdOwner, StdPort))
            continue;
        for (uint16_t Port : PortsOf(Unit, kAssignRequired, u"COEC_GTINVLDCTRLCNCTDMDS_IFS")) {
            IIOUnit* Held = nullptr;
            uint16_t HeldPort = 0;
            if (!GetConnectedPartner(Unit, Port, false, HeldPort, Held)) {
                Missing.push_back(TListObject(StdOwner, StdPort, UnicodeString(), Position));
                ++Count;
                continue;
            }
            if (Wrong == nullptr)
                continue;
            // The position whose standard port the module is connected at: the unit the console has there (for a
            // sub unit its parent) must be this module.
            for (const TListObject& Place : FConsMntIFs) {
                const uint32_t PlaceID = RecordID(Place.GetObject<IHWInfo>());
                IIOUnit* Owner = nullptr;
                uint16_t PortOfPlace = 0;
                if (PlaceID == 0 || PlaceID > 0xFFFF ||
                    !StandardPortOf(static_cast<uint16_t>(PlaceID), Owner, PortOfPlace) || Owner != Held ||
                    PortOfPlace != HeldPort)
                    continue;
                IIOUnit* There = FConsoleUnit->GetConnectedUnit(static_cast<uint16_t>(PlaceID));
                IIOUnit* Mounted = Unit;
                for (int Depth = 0; Mounted != nullptr && MountPlaceOf(Mounted) == 0 && Depth < kMaxMountDepth; ++Depth)
                    Mounted = Mounted->GetParentUnit();
                if (There != Mounted) {
                    Wrong->push_back(TListObject(StdOwner, StdPort, UnicodeString(), Position));
                    ++Count;
                }
                break;
            }
        }
    }
    return Count;
}

void TVAQConsoleEditCtrlr::GetConnectableUnitPorts(uint32_t TypeID, uint32_t ModeBits,
                                                   std::vector<TUnitItemAddr>& Places) {
    if (FConsoleUnit == nullptr)
        return;
    IHWPartInfo* Part = PartInfoOf(TypeID);
    TObjectsList IFs(nullptr, u"COEC_GTCNCTBLUPSPT_IFNPT");
    ListMountInterfaces(Part, ModeBits, IFs);
    const auto ConsoleID = static_cast<uint16_t>(FConsoleUnit->GetUnitBlockID());
    Hwinfo_ns::IUnitPortManager* PortManager = FConsoleUnit->GetUnitPortManager();
    for (const TListObject& Place : FConsMntIFs) {
        IHWInterface* PlaceIF = InterfaceOf(Place);
        const uint32_t PlaceID = RecordID(Place.GetObject<IHWInfo>());
        if (PlaceIF == nullptr || PlaceID == 0 || PlaceID > 0xFFFF)
            continue;
        for (const TListObject& Entry : IFs)
            if (IHWInterface* IF = InterfaceOf(Entry); IF != nullptr && PlaceIF->CanConnect(IF, PortManager, nullptr)) {
                Places.push_back(TUnitItemAddr(ConsoleID, static_cast<uint16_t>(PlaceID)));
                break;
            }
    }
}

void TVAQConsoleEditCtrlr::DoOnEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool&, bool&) {
    // Every edit that changes the device waits for the background runs first (the questions change nothing).
    const int32_t Kind = Command != nullptr ? Command->EditType : 0;
    if (Kind == EC_ns::uet_AddPart || Kind == EC_ns::uet_AddConnectPart || Kind == EC_ns::uet_ConnectUnit ||
        Kind == EC_ns::uet_DisconnectUnit || Kind == EC_ns::uet_ReConnectUnit || Kind == EC_ns::uet_SwapUnits ||
        Kind == 20)
        CancelTasks();
    // A module moved to another place: the repair of its control connection joins the move's step.
    // (A move that failed by an exception took its whole step back: its mark is stale.)
    if (Command != nullptr && Command->EditType == EC_ns::uet_ReConnectUnit) {
        FMoveStepOpen = false;
        if (Bo_ns::IUndoManager* Undo = UndoOfDevice()) {
            Undo->BeginEdit();
            FMoveStepOpen = true;
        }
    }
}

void TVAQConsoleEditCtrlr::AfterEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool& UpdateViewsToo, bool Handled) {
    TVAQUnitEditController::AfterEditCB(Command, UpdateViewsToo, Handled);
    if (Command == nullptr)
        return;
    const bool Done = Handled && Command->EditResult == EC_ns::uer_Success;
    if (Command->EditType == EC_ns::uet_ReConnectUnit) {
        // The moved module is whichever end of the new wire is not the console.
        if (Done)
            for (const uint16_t ID : {Command->DstAddr.UnitID, Command->SrcAddr.UnitID})
                if (IIOUnit* Moved = GetUnitByID(ID); Moved != nullptr && Moved != FConsoleUnit) {
                    CheckModuleConnectionOf(Moved, false, true);
                    break;
                }
        if (FMoveStepOpen) {
            FMoveStepOpen = false;
            Bo_ns::IUndoManager* Undo = UndoOfDevice();
            // A failed move has rolled its step back already.
            if (Undo != nullptr && !Undo->IsIdle())
                Undo->EndEdit(EC_ns::UnitEditTypeName(EC_ns::uet_ReConnectUnit));
        }
    }
    if (Done && (Command->EditType == EC_ns::uet_AddConnectPart || Command->EditType == EC_ns::uet_ReConnectUnit ||
                 Command->EditType == kEditRemove))
        UpdateAvailableConsoles(0);
}

// ---- the console unit controller's questions about controller assignment

bool TVAQConsoleEditCtrlr::MoveControllerAssignment(uint32_t CurrentPort, uint32_t ControllerID, uint32_t NewPort) {
    if (CurrentPort == 0 || CurrentPort > 0xFFFF || ControllerID > 0xFFFF || NewPort > 0xFFFF)
        return false;
    return ConnectModuleControl(static_cast<uint16_t>(CurrentPort), static_cast<uint16_t>(ControllerID),
                                static_cast<uint16_t>(NewPort));
}

bool TVAQConsoleEditCtrlr::RemoveControllerAssignment(uint32_t CurrentPort) {
    return CurrentPort != 0 && CurrentPort <= 0xFFFF && DisconnectModuleControl(static_cast<uint16_t>(CurrentPort));
}

bool TVAQConsoleEditCtrlr::AssignController(uint32_t ControllerID, uint32_t NewPort) {
    return ControllerID <= 0xFFFF && NewPort <= 0xFFFF &&
           ConnectModuleNetSlot(static_cast<uint16_t>(ControllerID), static_cast<uint16_t>(NewPort));
}

void TVAQConsoleEditCtrlr::CheckControllerModules(TObjectsList& Invalid, TObjectsList& Second) {
    Invalid.Clear();
    Second.Clear();
    GetInvalidControllerConnectedModules(Invalid, &Second);
}

bool TVAQConsoleEditCtrlr::GetConsoleModuleControllerPorts(std::vector<TConsoleControllerPort>& Ports) {
    Ports.clear();
    TObjectsList List(nullptr, u"COEC_CTLRPTS");
    GetConsoleModuleControllerPorts(List);
    for (const TListObject& Entry : List)
        Ports.push_back({Entry.name, static_cast<uint16_t>(Entry.id), Entry.GetObject<IIOUnit>(), Entry.tag == 1});
    return !Ports.empty();
}

} // namespace Pxd_ns
