// The console edit controller's compatible-parts and console-groups tasks.
#include "Plexor/EditorFrames/Core/ConsoleFilterTasks.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <unordered_set>

namespace Pxd_ns {

using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

constexpr uint32_t kLogCompatStart = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t kLogTask = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t kTaskNoValue = 0x7FFFFFFF;
const UnicodeString kTaskMount = u"RESOURCE.MOUNT";
const UnicodeString kTaskItemStatus = u"RESOURCE.ITEMSTATUS";

// The part kinds a console takes.
bool MountableKind(int32_t Kind) {
    return Kind == 1 || Kind == 2 || Kind == 10 || Kind == 14;
}

} // namespace

void ListHWDBNamed(const UnicodeString& Name, TObjectsList& List) {
    List.Clear();
    if (Name.empty())
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Queries.KeyTerms(Name, &List) == 0)
        Queries.FindDefines(Name, &List);
}

bool TConsoleSnapshot::IsOccupied(uint32_t Port) const {
    return Port <= 0xFFFF && std::binary_search(Occupied.begin(), Occupied.end(), static_cast<uint16_t>(Port));
}

// ---- compatible parts

TCECFilterCompat::TCECFilterCompat(TVAQConsoleEditCtrlr* Owner)
    : TUECFilterCompat(Owner, u"AT_CEC_FCP"), FConsole(Owner) {}

TCECFilterCompat::~TCECFilterCompat() {
    Detach();
}

void TCECFilterCompat::TakeConsoleState() {
    FFilterUnitID = 0;
    FDeviceID = 0;
    FSkipMountTest = false;
    FStatusFilter = 0;
    FFreeMountIFs.clear();
    // While the groups are being worked out the console may change its type: nothing is filtered against it.
    if (FConsole == nullptr || FConsole->FGroupsUpdating || FConsole->FConsoleUnit == nullptr ||
        FConsole->GetDevice() == nullptr)
        return;
    IIOUnit* Console = FConsole->FConsoleUnit;
    FFilterUnitID = static_cast<uint16_t>(Console->GetUnitBlockID());
    FDeviceID = FConsole->GetDevice()->GetDeviceID();
    FSkipMountTest = FConsole->HasAutoConsoleChoice();
    FStatusFilter = FConsole->GetItemStatusMask();
    for (const TListObject& Entry : FConsole->FConsMntIFs) {
        Hwinfo_ns::IHWInfo* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        auto* Interface = Bo_ns::MemoCast<Hwinfo_ns::IHWInterface>(Record);
        Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
        const auto ID = Block != nullptr ? static_cast<uint32_t>(Block->GetID()) : 0u;
        if (Interface != nullptr && ID != 0 && ID <= 0xFFFF &&
            Console->GetConnectedUnit(static_cast<uint16_t>(ID)) == nullptr)
            FFreeMountIFs.push_back(Interface);
    }
}

void TCECFilterCompat::Prepare() {
    FInput.clear();
    FOutput.clear();
    TakeConsoleState();
    if (TVAQPartsBrowseViewInterf* View = FConsole != nullptr ? FConsole->GetPartsBrowseView() : nullptr)
        FInput = View->GetParts();
}

void TCECFilterCompat::RunOnList(const TPartIDModeIDs& In, TPartIDModeIDs& Out) {
    TakeConsoleState();
    FInput = In;
    FOutput.clear();
    TaskRunLoop();
    Out = FOutput;
}

void TCECFilterCompat::TaskRunLoop() {
    Vaqinfo_ns::TFunctionProf Prof(u"TCECFilterCompat::TaskRunLoop");
    if (IsCancelled()) {
        VAQLog(kLogCompatStart, u"CECFltrCmpt::Loop canceled before start.");
        return;
    }
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    std::unordered_set<uint64_t> Decided;
    TObjectsList IFs(nullptr, u"CECFLTRCMP_PIFS");
    bool Cancelled = false;
    if (FFilterUnitID != 0) {
        for (const TPartIDModeID& Part : FInput) {
            if (IsCancelled()) {
                Cancelled = true;
                break;
            }
            if (!Decided.insert(static_cast<uint64_t>(Part.TypeID) << 32 | Part.PFBs).second)
                continue;
            Hwinfo_ns::IHWPartInfo* Info =
                Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Part.TypeID)));
            if (Info == nullptr || !MountableKind(Info->GetClass()))
                continue;
            const Hwinfo_ns::TKindedValue Status = Info->GetFctBlockConst(Part.PFBs, kTaskItemStatus);
            if (Status.IsValid() && static_cast<uint32_t>(Status.Value) != kTaskNoValue &&
                (FStatusFilter & (1u << (static_cast<uint32_t>(Status.Value) & 31u))) == 0)
                continue;
            bool Passes = FSkipMountTest;
            if (!Passes) {
                IFs.Clear();
                Queries.ListInterfaces(Info->GetPartRecord(), Part.PFBs, kTaskMount, &IFs, nullptr);
                for (size_t I = 0; I < IFs.size() && !Passes; ++I) {
                    auto* Own = Bo_ns::MemoCast<Hwinfo_ns::IHWInterface>(IFs[I].GetObject<Hwinfo_ns::IHWInfo>());
                    for (Hwinfo_ns::IHWInterface* Place : FFreeMountIFs)
                        if (Own != nullptr && Place->CanConnect(Own, nullptr, nullptr)) {
                            Passes = true;
                            break;
                        }
                }
            }
            if (Passes)
                FOutput.push_back(Part);
        }
    }
    if (Cancelled)
        VAQLog(kLogTask, u"CECFltrCmpt::Loop canceled.");
    VAQLog(kLogTask, u"CECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u) PMs-count(%u)", FDeviceID,
           FFilterUnitID, static_cast<uint32_t>(FInput.size()), static_cast<uint32_t>(FOutput.size()));
}

// ---- console groups

TCECFilterIntchgCons::TCECFilterIntchgCons(TVAQConsoleEditCtrlr* Owner)
    : TUECAsyncTaskBase(Owner, u"AT_CEC_FIC"), FConsole(Owner) {}

TCECFilterIntchgCons::~TCECFilterIntchgCons() {
    Detach();
}

void TCECFilterIntchgCons::Prepare() {
    FGroups.clear();
    FGroupName.clear();
    FCriteria.clear();
    FSnapshot = TConsoleSnapshot{};
    FHasMounted = false;
    FStatusFilter = 0;
    if (FConsole == nullptr)
        return;
    FConsole->FGroupsUpdating = true;
    IIOUnit* Console = FConsole->FConsoleUnit;
    FStatusFilter = FConsole->GetItemStatusMask();
    if (Console != nullptr) {
        FSnapshot = TVAQConsoleEditCtrlr::TakeConsoleSnapshot(Console);
        // The rules' view of the console is the live unit: the run does without it.
        FSnapshot.PortManager = nullptr;
        FConsole->BuildCriterionList(Console, nullptr, FCriteria, FConsole->FConsMntIFs);
        for (const TConsoleCriterion& C : FCriteria)
            FHasMounted = FHasMounted || C.Kind == cctHasPortType || C.Kind == cctHasPortIDType;
    }
    // The views show an empty choice while the run works.
    FConsole->UpdateAvailableConsolesEnd(UnicodeString(), nullptr);
}

void TCECFilterIntchgCons::TaskRunLoop() {
    Vaqinfo_ns::TFunctionProf Prof(u"TCECFilterIntchgCons::TaskRunLoop");
    if (IsCancelled()) {
        VAQLog(kLogTask, u"TCECFilterIntchgCons::Loop canceled before start.");
        return;
    }
    int32_t Found = 0;
    if (FSnapshot.HasConsole) {
        TObjectsList Entries(nullptr, u"COEC_FLTRICCNS_TPGRPS");
        ListHWDBNamed(u"CONSOLE_GROUPS", Entries);
        TObjectsList Types(nullptr, u"COEC_FLTRICCNS_SBTPS");
        TObjectsList Passed(nullptr, u"COEC_FLTRICCNS_TPSTMP");
        UnicodeString Filtered;
        bool Cancelled = false;
        for (const TListObject& Group : Entries) {
            if (IsCancelled()) {
                Cancelled = true;
                break;
            }
            // A list that several groups in a row name is filtered once.
            if (Group.name != Filtered) {
                Filtered = Group.name;
                ListHWDBNamed(Group.name, Types);
                TVAQConsoleEditCtrlr::FilterInterchangeTypesOf(FSnapshot, FCriteria, Passed, Types, this, false,
                                                               FStatusFilter);
            }
            if (Passed.empty())
                continue;
            TCECConsoleGroup& Added = FGroups.emplace_back();
            Added.Number = Group.id;
            for (const TListObject& Type : Passed) {
                Added.Types.push_back(Type);
                ++Found;
                if (Type.id == FSnapshot.PartType && !(Group.id == 1 && FHasMounted))
                    FGroupName = Group.name;
            }
        }
        if (Cancelled || IsCancelled())
            VAQLog(kLogTask, u"TCECFilterIntchgCons::Loop canceled.");
        const bool HasFirst =
            std::any_of(FGroups.begin(), FGroups.end(), [](const TCECConsoleGroup& G) { return G.Number == 1; });
        if (!HasFirst)
            for (const TListObject& Group : Entries)
                if (Group.id == 1) {
                    TCECConsoleGroup& Added = FGroups.emplace_back();
                    Added.Number = 1;
                    TObjectsList All(nullptr, u"COEC_FLTRICCNS_SBTPS2");
                    ListHWDBNamed(Group.name, All);
                    for (const TListObject& Type : All)
                        Added.Types.push_back(Type);
                    break;
                }
    }
    VAQLog(kLogTask, u"TCECFilterIntchgCons::Loop unit(%hu) found-types(%i) prefilter(%s)", FSnapshot.UnitID, Found,
           FGroupName);
}

bool TCECFilterIntchgCons::ProcessResult() {
    if (FConsole == nullptr)
        return false;
    FConsole->FGroupsUpdating = false;
    FConsole->UpdateAvailableConsolesEnd(FGroupName, &FGroups);
    return true;
}

void TCECFilterIntchgCons::ResetOnCancel() {
    if (FConsole != nullptr)
        FConsole->FGroupsUpdating = false;
}

} // namespace Pxd_ns
