// The console edit controller: binding to a console unit, console groups and the prefilter, the change of the
// console's part type as one undo step, the criteria a console type must meet and the filter of interchange types.
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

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

IHWInterface* InterfaceOf(const TListObject& Entry) {
    return Bo_ns::MemoCast<IHWInterface>(Entry.GetObject<IHWInfo>());
}

// The item status as a bit position: no value counts as 3.
uint32_t StatusBit(const Hwinfo_ns::TKindedValue& Value) {
    const uint32_t Status = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : kNoValue;
    return 1u << ((Status == kNoValue ? 3u : Status) & 31u);
}

// A named list of the hardware database: the terms of the relation of that key (id: the term's value, tag: its
// second value), else the defines of the namespace.
void ListNamed(const UnicodeString& Name, TObjectsList& List) {
    List.Clear();
    if (Name.empty())
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Queries.KeyTerms(Name, &List) == 0)
        Queries.FindDefines(Name, &List);
}

TListObject TypeEntry(IHWPartInfo* Part, uint32_t TypeID, uint32_t ModeID, const UnicodeString& Name = {}) {
    if (Part == nullptr)
        return TListObject(TypeID, Name, ModeID);
    return TListObject(Part->GetPartRecord(), TypeID, Name, ModeID);
}

// The part's mount interface whose id the console's port has, or whether the console's port of the interface's id
// is taken by a connected unit.
IIOUnit* ConnectedAt(IIOUnit* Console, IHWInterface* Interface) {
    const uint32_t ID = RecordID(Interface != nullptr ? Interface->GetHWInfo() : nullptr);
    return ID != 0 && ID <= 0xFFFF ? Console->GetConnectedUnit(static_cast<uint16_t>(ID)) : nullptr;
}

} // namespace

TVAQConsoleEditCtrlr::TVAQConsoleEditCtrlr() : TVAQUnitEditController(u"ConsoleEditCtrlr") {
    if (Hwinfo_ns::IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr()) {
        const Hwinfo_ns::TKindedValue Value = DB->GetDefineByName(u"PartType.PT_CONSOLE_DUMMY");
        FDummyConsoleType = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : 0;
    }
}

TVAQConsoleEditCtrlr::~TVAQConsoleEditCtrlr() {
    // Nothing runs in the background here; the base's filter task ends its run in its own destructor.
    FConsoleUnit = nullptr;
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
    SetACTSEnabled(Unit == nullptr || Unit->GetPartNumber() == FDummyConsoleType);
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
    CancelPartsFilter();
    FConsMntIFs.Clear();
    FConsoleGroups.clear();
    InterchangeTypes.Clear();
}

void TVAQConsoleEditCtrlr::ResetDeviceData() {
    VAQLog(kLogGeneral, u"CEC::ResetDeviceData, ...");
    ResetConsoleData();
    CancelPartsFilter();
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
    FSettingType = false;
    TVAQUnitEditController::Shutdown();
}

// ---- console groups and the prefilter

void TVAQConsoleEditCtrlr::UpdateAvailableConsoles(int32_t) {
    if (FTypeChangeRunning)
        return;
    FCompatListPending = true;
    // The groups are worked out on the calling thread: every result is there when this returns.
    RunGroupsUpdate();
}

void TVAQConsoleEditCtrlr::RunGroupsUpdate() {
    ++FGroupsUpdates;
    FGroupsUpdating = true;
    IIOUnit* Unit = FConsoleUnit;
    const TObjectsList MountIFs(FConsMntIFs);
    const uint32_t StatusFilter = GetItemStatusMask();
    UpdateAvailableConsolesEnd(UnicodeString(), nullptr);

    std::deque<TCECConsoleGroup> Groups;
    UnicodeString GroupName;
    int32_t Found = 0;
    if (Unit != nullptr) {
        TObjectsList Entries(nullptr, u"COEC_FLTRICCNS_TPGRPS");
        ListNamed(u"CONSOLE_GROUPS", Entries);
        TConsoleCriterionList Crit;
        BuildCriterionList(Unit, nullptr, Crit, MountIFs);
        bool Mounted = false;
        for (const TConsoleCriterion& C : Crit)
            Mounted = Mounted || C.Kind == cctHasPortType || C.Kind == cctHasPortIDType;
        const uint32_t Current = Unit->GetPartNumber();
        TObjectsList Types(nullptr, u"COEC_FLTRICCNS_SBTPS");
        TObjectsList Passed(nullptr, u"COEC_FLTRICCNS_TPSTMP");
        for (const TListObject& Group : Entries) {
            ListNamed(Group.name, Types);
            if (!FilterInterchangeTypes(Unit, Crit, Passed, Types, &NeverStop, false, StatusFilter))
                continue;
            TCECConsoleGroup& Added = Groups.emplace_back();
            Added.Number = Group.id;
            for (const TListObject& Type : Passed) {
                Added.Types.push_back(Type);
                ++Found;
                if (Type.id == Current && !(Group.id == 1 && Mounted))
                    GroupName = Group.name;
            }
        }
        bool HasFirst = false;
        for (const TCECConsoleGroup& Group : Groups)
            HasFirst = HasFirst || Group.Number == 1;
        if (!HasFirst)
            for (const TListObject& Group : Entries)
                if (Group.id == 1) {
                    TCECConsoleGroup& Added = Groups.emplace_back();
                    Added.Number = 1;
                    TObjectsList All(nullptr, u"COEC_FLTRICCNS_SBTPS2");
                    ListNamed(Group.name, All);
                    for (const TListObject& Type : All)
                        Added.Types.push_back(Type);
                    break;
                }
    }
    VAQLog(kLogMsg, u"TCECFilterIntchgCons::Loop unit(%hu) found-types(%i) prefilter(%s)",
           static_cast<uint16_t>(Unit != nullptr ? Unit->GetUnitBlockID() : 0), Found, GroupName);
    FGroupsUpdating = false;
    UpdateAvailableConsolesEnd(GroupName, &Groups);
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
        ListNamed(u"HWTREE_ROOT_" + (Dot == UnicodeString::npos ? Name : UnicodeString(Name.substr(Dot + 1))), Roots);
        if (!Roots.empty())
            View->SetRootName(Roots[0].name);
        FCompatListPending = true;
    }
    FPrefilter.Clear();
    if (!FACTSEnabled || Name == kNoGroup) {
        TObjectsList Named(nullptr, u"CEC_PRFLTR_NAMED");
        ListNamed(Name, Named);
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

bool TVAQConsoleEditCtrlr::FilterInterchangeTypes(IIOUnit* Unit, const TConsoleCriterionList& Crit,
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
    // The console's own status and port manager are the same for every candidate.
    IHWPartInfo* UnitPart = PartInfoOf(Unit);
    const uint32_t UnitStatusBit =
        UnitPart != nullptr ? StatusBit(UnitPart->GetFctBlockConst(Unit->GetPartMode(), kItemStatus)) : 0;
    Hwinfo_ns::IUnitPortManager* PortManager = Unit != nullptr ? Unit->GetUnitPortManager() : nullptr;
    TObjectsList IFs(nullptr, u"COEC_FLTIC_IFS");
    for (const TListObject& E : Prefilter) {
        if (Unit == nullptr || (ReturnFirst && !Result.empty()) || StopNow())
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
                    if (IF == nullptr || ConnectedAt(Unit, IF) != nullptr)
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

void TVAQConsoleEditCtrlr::SelectUnit(const TUnitItemAddr& Ident) {
    const TUnitItemAddr& Current = GetSelectedUnitIdent().Addr;
    if (!(Ident == Current) && Ident.UnitID != 0 && FConsoleUnit != nullptr && GetDevice() != nullptr) {
        const auto ConsoleID = static_cast<uint16_t>(FConsoleUnit->GetUnitBlockID());
        uint16_t Module = 0;
        if (Ident.UnitID == ConsoleID) {
            Module = 0;
        } else {
            // The mount path of the unit up to the console: the step whose parent is the console is the module.
            std::unordered_set<IIOUnit*> Seen;
            IIOUnit* Step = GetUnitByID(Ident.UnitID);
            for (int Depth = 0; Step != nullptr && Depth < kMaxMountDepth && Seen.insert(Step).second; ++Depth) {
                IIOUnit* Parent = Step->GetParentUnit();
                if (Parent == FConsoleUnit || FConsoleUnit->GetPortOf(Step) != 0) {
                    Module = static_cast<uint16_t>(Step->GetUnitBlockID());
                    break;
                }
                Step = Parent;
            }
        }
        if (Module != FSelectedModule.UnitID)
            FSelectedModule.UnitID = Module;
    }
}

bool TVAQConsoleEditCtrlr::EditUnit(IIOUnit* Unit, int32_t A, int32_t B) {
    FEditKind = kEditUnit;
    FEditResult = kResultNotDone;
    SetLastEdit(FEditKind, FEditResult);
    CancelPartsFilter();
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

} // namespace Pxd_ns
