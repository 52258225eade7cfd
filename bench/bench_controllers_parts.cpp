// The hardware parts tree over a group of 2,000 parts: expanding the group (rows with their status icons, then the
// height of every new row) against the database's listing of the group plus the record lookups of its 2,000 entries in
// a plain loop, and the selectability of the 2,000 rows against a compatible set of 10,000 parts against as many
// lookups in a hash set, asked again and again and, apart, asked once after each new set. Targets: within 1.5x
// and 1.2x; the median ratios of the rounds are printed with the machine's load, and then the floors that the framework
// leaves a row's check (each row's object taken from it and read; after a new set, that and one probe of the row's key
// in the smallest table of the keys) beside the hash set, and the selectability and its first ask over them.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kParts = 2000;
constexpr uint32_t kCompatible = 10000;
constexpr uint32_t kFirstPart = 20001;
const UnicodeString kRootKey = u"BENCH_PARTS";
const UnicodeString kGroupKey = u"BENCH_GROUP";

// The definitions: a root key holding one group of 2,000 parts, each with its own function block and an item status
// of 1 to 3.
void WriteDefinitions(const std::string& Folder) {
    std::string Terms, Parts;
    for (uint32_t I = 0; I < kParts; ++I) {
        const std::string ID = std::to_string(kFirstPart + I);
        Terms += (I == 0 ? "BP_" : ", BP_") + ID;
        Parts += "<PART typeid=\"" + ID + "\" name=\"Part " + ID + "\" defaultlabel=\"P\"><description>Part " + ID +
                 " of the bench</description><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
                 "<FUNCTIONBLOCK ID=\"0\" NAME=\"BP_" +
                 ID + "\"><DEFINES><RESOURCE Name=\"ITEMSTATUS\" Value=\"" + std::to_string(1 + I % 3) +
                 "\"/></DEFINES></FUNCTIONBLOCK></PART>\n";
    }
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml")
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
    std::ofstream(Folder + "/defs/parts.xml")
        << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"ITEMSTATUS\"/></DEFINES><RELATIONS>"
           "<RELATION key=\""
        << kRootKey.ToUtf8() << "\" terms=\"" << kGroupKey.ToUtf8() << "\"/><RELATION key=\"" << kGroupKey.ToUtf8()
        << "\" terms=\"" << Terms << "\"/></RELATIONS><PARTLIST>\n"
        << Parts << "</PARTLIST></HARDWARE>";
}

// Made once and left to the end of the process: the database with the bench's parts and a device of a project, the
// tree's context.
struct TPartsWorld {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Hwinfo_ns::IHWDBQueries* Queries = nullptr;
};

TPartsWorld& PartsWorld() {
    static TPartsWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_parts").string();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        WriteDefinitions(Folder);
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        Px_ctrls::RegisterControllerNodeClasses();
        TPartsWorld World;
        World.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = World.Root->GetNetDevices();
        World.Device = new Pxd_ns::TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        World.Device->SetID(64, Bo_ns::sidNotify);
        if (Hwinfo_ns::IHWInfoDB* Database = World.Device->GetHWInfoDB())
            World.Queries = Database->GetQueries();
        return World;
    }();
    return Made;
}

// A tree on the device whose root lists the group, with descriptions on and no picture asked for.
std::unique_ptr<Pxd_ns::TCtrlHWPartsTree> MakeTree() {
    Pxd_ns::TCtrlHWPartsTreeInit Init(nullptr, kRootKey);
    auto Tree = std::make_unique<Pxd_ns::TCtrlHWPartsTree>(nullptr, &Init);
    Tree->Initialize();
    Tree->SetEditMode(EC_ns::cmEdit);
    Tree->SetContext(PartsWorld().Device);
    return Tree;
}

// Each round the root is listed anew (untimed) and the group expanded: its 2,000 rows with their records and status
// icons, then the height of each; against the group's key terms and, for each, its function block and part record.
void BM_ExpandAGroupOf2000Parts(benchmark::State& State) {
    TPartsWorld& World = PartsWorld();
    std::unique_ptr<Pxd_ns::TCtrlHWPartsTree> Tree = MakeTree();
    if (World.Queries == nullptr || Tree->GetObjectCount() != 1) {
        State.SkipWithError("the root does not list the group");
        return;
    }
    int64_t Heights = 0;
    size_t Records = 0;
    BenchAlternate::Run(
        State, "parts tree: expand 2,000 / list+records", 0,
        [&] {
            Tree->ExpandRow(0);
            int64_t Sum = 0;
            for (int32_t Row = 1, Rows = Tree->GetObjectCount(); Row < Rows; ++Row)
                Sum += Tree->GetRowHeight(Row, Pxd_ns::TCtrlHWPartsTree::PlainRowHeight);
            Heights = Sum;
        },
        [&] {
            Bo_ns::TObjectsList Terms(nullptr, u"BENCH_TERMS");
            World.Queries->KeyTerms(kGroupKey, &Terms);
            size_t Found = 0;
            for (const Bo_ns::TListObject& Term : Terms) {
                int32_t PartID = 0;
                if (World.Queries->FindFctBlock(Term.name, PartID) && World.Queries->GetPartInfo(PartID) != nullptr)
                    ++Found;
            }
            Records = Found;
        },
        [&] { Tree->UpdateObjectsList(); });
    if (Tree->GetObjectCount() != int32_t(kParts + 1) || Records != kParts ||
        Heights != int64_t(kParts) * Pxd_ns::TCtrlHWPartsTree::DescribedRowHeight)
        State.SkipWithError("the group did not list its 2,000 parts");
}
BENCHMARK(BM_ExpandAGroupOf2000Parts)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The passes over the 2,000 rows in each timed side of a round: one pass takes some microseconds, which a switch to
// another process or a tick of the machine's clock spreads widely when the machine is busy.
constexpr int kSelectablePasses = 25;

// The smallest table a row's check could probe: the compatible parts' keys (part id, mode) alone, without their
// records, in open addressing with linear probing at most two thirds full, as the tree's own table is, slots of 8 bytes
// instead of its 16.
class TKeyTable {
public:
    explicit TKeyTable(const std::unordered_set<uint64_t>& Keys) {
        unsigned Bits = 1;
        while ((size_t(1) << Bits) < Keys.size() + (Keys.size() + 1) / 2)
            ++Bits;
        FShift = 64 - Bits;
        FSlots.assign(size_t(1) << Bits, kFree);
        const size_t Mask = FSlots.size() - 1;
        for (uint64_t Key : Keys) {
            size_t Slot = SlotOf(Key);
            while (FSlots[Slot] != kFree)
                Slot = (Slot + 1) & Mask;
            FSlots[Slot] = Key;
        }
    }
    bool Contains(uint64_t Key) const noexcept {
        const size_t Mask = FSlots.size() - 1;
        for (size_t Slot = SlotOf(Key);; Slot = (Slot + 1) & Mask) {
            if (FSlots[Slot] == Key)
                return true;
            if (FSlots[Slot] == kFree)
                return false;
        }
    }

private:
    // No key of the bench has every bit set.
    static constexpr uint64_t kFree = ~uint64_t(0);
    size_t SlotOf(uint64_t Key) const noexcept { return size_t((Key * 0x9E3779B97F4A7C15ull) >> FShift); }
    std::vector<uint64_t> FSlots;
    unsigned FShift = 63;
};

// The group open, every second part among 10,000 compatible ones, and the keys (part id, mode) of all 2,000 part rows
// with a hash set of the compatible ones for the baseline.
struct TSelectableSetup {
    std::unique_ptr<Pxd_ns::TCtrlHWPartsTree> Tree = MakeTree();
    Pxd_ns::TPartIDModeIDs Compatible;
    std::unordered_set<uint64_t> Set;
    std::vector<uint64_t> Probes;
    std::unique_ptr<TKeyTable> Keys;

    // The error that stops the benchmark, or null.
    const char* Make() {
        if (!Tree->ExpandRow(0) || Tree->GetObjectCount() != int32_t(kParts + 1))
            return "the group did not list its 2,000 parts";
        for (int32_t Row = 1; Row <= int32_t(kParts); ++Row) {
            auto* Node = dynamic_cast<Px_ctrls::TCtrlHWPartData*>(Tree->GetObjectAt(Row));
            if (Node == nullptr || Node->PartInfo == nullptr)
                return "a row of the group is no part";
            const uint64_t Key = (uint64_t(Node->PartID) << 32) | Node->ModeID;
            Probes.push_back(Key);
            if (Row % 2 == 0) {
                Compatible.push_back({Node->PartID, Node->ModeID, Node->PartInfo});
                Set.insert(Key);
            }
        }
        for (uint32_t ID = kFirstPart + kParts; Compatible.size() < kCompatible; ++ID) {
            Compatible.push_back({ID, 0, nullptr});
            Set.insert(uint64_t(ID) << 32);
        }
        Tree->SetCompatibleParts(Compatible);
        Keys = std::make_unique<TKeyTable>(Set);
        return nullptr;
    }
    size_t SelectableRows() {
        size_t Count = 0;
        for (int32_t Row = 1; Row <= int32_t(kParts); ++Row)
            Count += Tree->IsObjectSelectable(Row) ? 1 : 0;
        benchmark::DoNotOptimize(Count);
        return Count;
    }
    // The least the framework leaves to a row's check: the row's object from the framework's row lookup, and its class
    // read before any field of it.
    size_t RowObjects() {
        size_t Count = 0;
        for (int32_t Row = 1; Row <= int32_t(kParts); ++Row) {
            Bo_ns::IVAQEditObject* Object = Tree->GetObjectAt(Row);
            Count += Object != nullptr && typeid(*Object) == typeid(Px_ctrls::TCtrlHWPartData) ? 1 : 0;
        }
        benchmark::DoNotOptimize(Count);
        return Count;
    }
    // The least a row's first ask can cost: the row's object from the framework's row lookup, its class and key read,
    // and one probe of the key in the smallest table of the compatible parts' keys.
    size_t RowLookups() {
        size_t Count = 0;
        for (int32_t Row = 1; Row <= int32_t(kParts); ++Row) {
            Bo_ns::IVAQEditObject* Object = Tree->GetObjectAt(Row);
            if (Object == nullptr || typeid(*Object) != typeid(Px_ctrls::TCtrlHWPartData))
                continue;
            const auto* Node = static_cast<const Px_ctrls::TCtrlHWPartData*>(Object);
            Count += Keys->Contains((uint64_t(Node->PartID) << 32) | Node->ModeID) ? 1 : 0;
        }
        benchmark::DoNotOptimize(Count);
        return Count;
    }
    size_t Hits() {
        size_t Count = 0;
        for (uint64_t Key : Probes)
            Count += Set.count(Key);
        benchmark::DoNotOptimize(Count);
        return Count;
    }
};

const std::string kSelectableName = "parts tree: selectable 2,000 / hash set";
const std::string kRowObjectsName = "parts tree: row objects 2,000 / hash set";
const std::string kFirstAskName = "parts tree: first ask 2,000 / hash set";
const std::string kFirstRowObjectsName = "parts tree: new set, row objects / hash set";
const std::string kFirstAskFloorName = "parts tree: new set, objects+probe / hash set";

// What a round's measured side does with the 2,000 part rows.
enum class TRowsSide {
    Selectable,      // asks each row whether it is selectable
    FirstAsk,        // the same, after the compatible parts were set anew (untimed), so that no row has an answer yet
    RowObjects,      // only takes each row's object from the framework and reads its class
    FirstRowObjects, // the same, after the compatible parts were set anew
    FirstAskFloor,   // that, and one probe of each row's key in the smallest table of the keys
};

bool AfterANewSet(TRowsSide Side) {
    return Side == TRowsSide::FirstAsk || Side == TRowsSide::FirstRowObjects || Side == TRowsSide::FirstAskFloor;
}

// Each round's measured side makes its pass over the 2,000 part rows Passes times, against as many passes of lookups of
// (part id, mode) in a hash set of 10,000.
void RunRows(benchmark::State& State, const std::string& Name, TRowsSide Side, int Passes) {
    TSelectableSetup Setup;
    if (const char* Error = Setup.Make()) {
        State.SkipWithError(Error);
        return;
    }
    const bool ObjectsOnly = Side == TRowsSide::RowObjects || Side == TRowsSide::FirstRowObjects;
    const size_t Expected = ObjectsOnly ? kParts : kParts / 2;
    size_t Rows = 0, Hits = 0;
    BenchAlternate::Run(
        State, Name, 0,
        [&] {
            for (int Pass = 0; Pass < Passes; ++Pass)
                Rows = ObjectsOnly                        ? Setup.RowObjects()
                       : Side == TRowsSide::FirstAskFloor ? Setup.RowLookups()
                                                          : Setup.SelectableRows();
        },
        [&] {
            for (int Pass = 0; Pass < Passes; ++Pass)
                Hits = Setup.Hits();
        },
        [&] {
            if (AfterANewSet(Side))
                Setup.Tree->SetCompatibleParts(Setup.Compatible);
        });
    if (Rows != Expected || Hits != kParts / 2)
        State.SkipWithError("the compatible parts are not the selectable ones");
}

// The view's asks again and again over the open group.
void BM_SelectableAmong10000Compatible(benchmark::State& State) {
    RunRows(State, kSelectableName, TRowsSide::Selectable, kSelectablePasses);
}
BENCHMARK(BM_SelectableAmong10000Compatible)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The first ask of each row after the compatible parts were set anew: one pass a round.
void BM_FirstAskAfterANewSet(benchmark::State& State) {
    RunRows(State, kFirstAskName, TRowsSide::FirstAsk, 1);
}
BENCHMARK(BM_FirstAskAfterANewSet)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The floor of a row's first ask, in the same state: the row objects after a new set, alone and with one probe each.
void BM_FirstAskRowObjects(benchmark::State& State) {
    RunRows(State, kFirstRowObjectsName, TRowsSide::FirstRowObjects, 1);
}
BENCHMARK(BM_FirstAskRowObjects)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
void BM_FirstAskFloor(benchmark::State& State) {
    RunRows(State, kFirstAskFloorName, TRowsSide::FirstAskFloor, 1);
}
BENCHMARK(BM_FirstAskFloor)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The floor of the row check: the framework hands the check each row's object, and the check reads the row's class
// and fields from it.
void BM_RowObjectsFloor(benchmark::State& State) {
    RunRows(State, kRowObjectsName, TRowsSide::RowObjects, kSelectablePasses);
}
BENCHMARK(BM_RowObjectsFloor)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A pair's median ratio, 0 when the pair did not run.
double RatioOf(const std::string& Name) {
    const auto Found = BenchAlternate::Pairs().find(Name);
    return Found != BenchAlternate::Pairs().end() ? BenchAlternate::MedianRatio(Found->second) : 0;
}

// The floor lines: the row objects' pass over the hash set's, and the selectability's over that floor; then the
// same for the first ask after a new set, whose floor adds one probe of each row's key.
void PrintRowsFloor() {
    const double Floor = RatioOf(kRowObjectsName), Selectable = RatioOf(kSelectableName);
    if (Floor > 0 && Selectable > 0)
        std::printf("floor (the framework's row lookup and a read of each row's object) / hash set: %.2fx; "
                    "selectable / that floor: %.2fx\n",
                    Floor, Selectable / Floor);
    const double Objects = RatioOf(kFirstRowObjectsName), FirstFloor = RatioOf(kFirstAskFloorName),
                 FirstAsk = RatioOf(kFirstAskName);
    if (Objects > 0 && FirstFloor > 0 && FirstAsk > 0)
        std::printf("floor of the first ask after a new set (the row objects as above, %.2fx, and one probe of each "
                    "row's key in a table of the 10,000 keys alone) / hash set: %.2fx; first ask / that floor: %.2fx\n",
                    Objects, FirstFloor, FirstAsk / FirstFloor);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("hardware parts tree: a group of 2,000 parts expanded (target: within 1.5x); its rows' "
                                "selectability among 10,000 compatible parts (target: within 1.2x), asked again and "
                                "again, and first asked after the compatible parts were set anew");
    PrintRowsFloor();
    benchmark::Shutdown();
    return 0;
}
