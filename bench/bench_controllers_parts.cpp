// The hardware parts tree over a group of 2,000 parts: expanding the group (rows with their status icons, then the
// height of every new row) against the database's listing of the group plus the record lookups of its 2,000 entries in
// a plain loop, and the selectability of the 2,000 rows against a compatible set of 10,000 parts against as many
// lookups in a hash set, asked again and again and, apart, asked once after each new set. Targets: within 1.5x and 1.2x
// (the first ask has none); the median ratios of the rounds are printed with the machine's load, and then the floor
// that the framework leaves a row's check (each row's object taken from it and read) beside the hash set and the
// selectability.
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

// The group open, every second part among 10,000 compatible ones, and the keys (part id, mode) of all 2,000 part rows
// with a hash set of the compatible ones for the baseline.
struct TSelectableSetup {
    std::unique_ptr<Pxd_ns::TCtrlHWPartsTree> Tree = MakeTree();
    Pxd_ns::TPartIDModeIDs Compatible;
    std::unordered_set<uint64_t> Set;
    std::vector<uint64_t> Probes;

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

// What a round's measured side does with the 2,000 part rows.
enum class TRowsSide {
    Selectable, // asks each row whether it is selectable
    FirstAsk,   // the same, after the compatible parts were set anew (untimed), so that no row has an answer yet
    RowObjects, // only takes each row's object from the framework and reads its class
};

// Each round's measured side makes its pass over the 2,000 part rows Passes times, against as many passes of lookups of
// (part id, mode) in a hash set of 10,000.
void RunRows(benchmark::State& State, const std::string& Name, TRowsSide Side, int Passes) {
    TSelectableSetup Setup;
    if (const char* Error = Setup.Make()) {
        State.SkipWithError(Error);
        return;
    }
    const size_t Expected = Side == TRowsSide::RowObjects ? kParts : kParts / 2;
    size_t Rows = 0, Hits = 0;
    BenchAlternate::Run(
        State, Name, 0,
        [&] {
            for (int Pass = 0; Pass < Passes; ++Pass)
                Rows = Side == TRowsSide::RowObjects ? Setup.RowObjects() : Setup.SelectableRows();
        },
        [&] {
            for (int Pass = 0; Pass < Passes; ++Pass)
                Hits = Setup.Hits();
        },
        [&] {
            if (Side == TRowsSide::FirstAsk)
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
    RunRows(State, "parts tree: first ask 2,000 / hash set", TRowsSide::FirstAsk, 1);
}
BENCHMARK(BM_FirstAskAfterANewSet)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The floor of the row check: the framework hands the check each row's object, and the check reads the row's class
// and fields from it.
void BM_RowObjectsFloor(benchmark::State& State) {
    RunRows(State, kRowObjectsName, TRowsSide::RowObjects, kSelectablePasses);
}
BENCHMARK(BM_RowObjectsFloor)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The floor line: the row objects' pass over the hash set's, and the selectability's over that floor.
void PrintRowsFloor() {
    const auto Floor = BenchAlternate::Pairs().find(kRowObjectsName);
    const auto Selectable = BenchAlternate::Pairs().find(kSelectableName);
    if (Floor == BenchAlternate::Pairs().end() || Selectable == BenchAlternate::Pairs().end())
        return;
    const double FloorRatio = BenchAlternate::MedianRatio(Floor->second);
    if (FloorRatio > 0)
        std::printf("floor (the framework's row lookup and a read of each row's object) / hash set: %.2fx; "
                    "selectable / that floor: %.2fx\n",
                    FloorRatio, BenchAlternate::MedianRatio(Selectable->second) / FloorRatio);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("hardware parts tree: a group of 2,000 parts expanded (target: within 1.5x); its rows' "
                                "selectability among 10,000 compatible parts (target: within 1.2x), and their first "
                                "ask after the compatible parts were set anew (no target)");
    PrintRowsFloor();
    benchmark::Shutdown();
    return 0;
}
