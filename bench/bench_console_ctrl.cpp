// The console edit controller: the interchange filter over 500 console types with 16 mounted modules, against the
// same connectability tests in a plain loop over the same interface lists (target: within 1.3x); and the
// compatible-parts run over 2,000 part/mode entries against the same status and connectability tests in a plain loop
// (target: within 1.2x), with the share of its main-thread steps (copying what the run reads and handing the result
// over; target: at most 10 % of the run). The median ratios of the rounds are printed with the machine's load.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kConsoleTypes = 500;
constexpr uint32_t kFirstConsole = 30001;
constexpr uint32_t kModuleType = 31001;
constexpr uint32_t kFirstEntryPart = 31002;
constexpr uint32_t kEntryParts = 8;
constexpr uint32_t kEntries = 2000;
constexpr uint32_t kMounted = 16;
constexpr uint32_t kNoValue = 0x7FFFFFFF;
const UnicodeString kMount = u"RESOURCE.MOUNT";
const UnicodeString kItemStatus = u"RESOURCE.ITEMSTATUS";
const UnicodeString kGroupKey = u"BENCH_CONSOLES";

// 500 console types, each with 32 mount places (the first with item status 1 and every fifth type with 3); a fader
// module; eight mountable parts of the kinds 1, 2, 10, 14 and 3 with the item statuses 0, 31, 32 and none.
void WriteDefinitions(const std::string& Folder) {
    std::string Terms, Parts;
    for (uint32_t I = 0; I < kConsoleTypes; ++I) {
        const std::string ID = std::to_string(kFirstConsole + I);
        Terms += (I == 0 ? "BC." : ", BC.") + ID;
        Parts += "<PART typeid=\"" + ID + "\" name=\"Console " + ID +
                 "\" defaultlabel=\"C\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
                 "<FUNCTIONBLOCK ID=\"0\" NAME=\"BC_" +
                 ID + "\">" + (I % 5 == 0 ? "<DEFINES><RESOURCE Name=\"ITEMSTATUS\" Value=\"3\"/></DEFINES>" : "");
        for (uint32_t Place = 1; Place <= 2 * kMounted; ++Place)
            Parts += "<INTERFACE PortID=\"" + std::to_string(Place) + "\" Name=\"Place " + std::to_string(Place) +
                     "\" Type=\"BFRAMESLOT\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>";
        Parts += "</FUNCTIONBLOCK></PART>\n";
    }
    const int Kinds[kEntryParts] = {1, 2, 10, 14, 3, 1, 2, 10};
    const char* Statuses[kEntryParts] = {"0", "31", "32", nullptr, "0", "31", "32", nullptr};
    std::string Defines;
    for (int Kind : {1, 2, 3, 10, 14})
        Defines += "<DEFINE type=\"UnitClassType\" Name=\"BK" + std::to_string(Kind) + "\" Value=\"" +
                   std::to_string(Kind) + "\"/>";
    for (uint32_t I = 0; I < kConsoleTypes; ++I)
        Defines += "<DEFINE type=\"BC\" Name=\"" + std::to_string(kFirstConsole + I) + "\" Value=\"" +
                   std::to_string(kFirstConsole + I) + "\"/>";
    Parts += "<PART typeid=\"" + std::to_string(kModuleType) +
             "\" name=\"Fader\" defaultlabel=\"F\" class=\"$BK1\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
             "<FUNCTIONBLOCK ID=\"0\" NAME=\"BF\"><INTERFACE PortID=\"1\" Name=\"Link\" Type=\"BFADERLINK\">"
             "<RESOURCE Name=\"MOUNT\"/></INTERFACE></FUNCTIONBLOCK></PART>\n";
    for (uint32_t I = 0; I < kEntryParts; ++I) {
        const std::string ID = std::to_string(kFirstEntryPart + I);
        Parts += "<PART typeid=\"" + ID + "\" name=\"Entry " + ID + "\" defaultlabel=\"E\" class=\"$BK" +
                 std::to_string(Kinds[I]) +
                 "\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"BE_" + ID +
                 "\">" +
                 (Statuses[I] != nullptr
                      ? std::string("<DEFINES><RESOURCE Name=\"ITEMSTATUS\" Value=\"") + Statuses[I] + "\"/></DEFINES>"
                      : std::string()) +
                 "<INTERFACE PortID=\"1\" Name=\"Link\" Type=\"BFADERLINK\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>"
                 "</FUNCTIONBLOCK></PART>\n";
    }
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml")
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
    std::ofstream(Folder + "/defs/parts.xml")
        << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"MOUNT\"/><DEFINE type=\"resource\" "
           "Name=\"ITEMSTATUS\"/>"
        << Defines << "</DEFINES><RELATIONS><RELATION key=\"BFRAMESLOT\" terms=\"BFADERLINK\"/><RELATION key=\""
        << kGroupKey.ToUtf8() << "\" terms=\"" << Terms << "\"/></RELATIONS><PARTLIST>\n"
        << Parts << "</PARTLIST></HARDWARE>";
}

// A browser that hands out its entries and keeps what it is given.
class TBenchBrowser : public Pxd_ns::TVAQPartsBrowseViewInterf {
public:
    void SetCompatibleParts(const Pxd_ns::TPartIDModeIDs& Parts) override { Compatible = Parts; }
    Pxd_ns::TPartIDModeIDs GetParts() override { return Parts; }
    void SetCallback(Pxd_ns::TVAQPartsBrowseViewCBInterf*) override {}
    void ShowError(const UnicodeString&) override {}
    Pxd_ns::TPartIDModeIDs Parts;
    Pxd_ns::TPartIDModeIDs Compatible;
};

// Made once and left to the end of the process: the database, a device with a console of the first type holding 16
// modules at its first places, its controller and a browser of 2,000 entries.
struct TConsoleWorld {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Pxd_ns::IIOUnit* Console = nullptr;
    Hwinfo_ns::IHWDBQueries* Queries = nullptr;
    std::unique_ptr<Pxd_ns::TVAQConsoleEditCtrlr> Ctrl;
    TBenchBrowser Browser;
    Bo_ns::TObjectsList Prefilter{nullptr, u"BENCH_PREFILTER"};
};

TConsoleWorld& ConsoleWorld() {
    static TConsoleWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_console_ctrl").string();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        WriteDefinitions(Folder);
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        TConsoleWorld World;
        World.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = World.Root->GetNetDevices();
        World.Device = new Pxd_ns::TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        World.Device->SetID(64, Bo_ns::sidNotify);
        if (Hwinfo_ns::IHWInfoDB* Database = World.Device->GetHWInfoDB())
            World.Queries = Database->GetQueries();
        World.Console = World.Device->InsertIOUnit(kFirstConsole, 1, 0, 0, nullptr, nullptr, nullptr);
        for (uint16_t Place = 1; Place <= kMounted && World.Console != nullptr; ++Place)
            if (Pxd_ns::IIOUnit* M =
                    World.Device->InsertIOUnit(kModuleType, 1u + Place, 0, 0, nullptr, nullptr, nullptr))
                World.Console->ConnectPort(Place, M, 1, false);
        if (World.Queries != nullptr)
            World.Queries->KeyTerms(kGroupKey, &World.Prefilter);
        for (uint32_t I = 0; I < kEntries; ++I)
            World.Browser.Parts.push_back({kFirstEntryPart + I % kEntryParts, 1u | (I / kEntryParts) << 8, nullptr});
        World.Ctrl = std::make_unique<Pxd_ns::TVAQConsoleEditCtrlr>();
        World.Ctrl->SetItemStatusMask(1u << 0 | 1u << 3);
        World.Ctrl->SetConsoleUnit(World.Console);
        World.Ctrl->SetPartsBrowseView(&World.Browser);
        return World;
    }();
    return Made;
}

Hwinfo_ns::IHWInterface* InterfaceOf(const Bo_ns::TListObject& Entry) {
    return Bo_ns::MemoCast<Hwinfo_ns::IHWInterface>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
}

uint32_t RecordID(Hwinfo_ns::IHWInfo* Record) {
    Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? static_cast<uint32_t>(Block->GetID()) : 0;
}

uint32_t StatusBit(const Hwinfo_ns::TKindedValue& Value) {
    const uint32_t Status = Value.IsValid() ? static_cast<uint32_t>(Value.Value) : kNoValue;
    return 1u << ((Status == kNoValue ? 3u : Status) & 31u);
}

// Each round filters the 500 types for the 16 mounted modules (every type takes them: 500 found); against a loop
// that lists each type's mount interfaces and, for each module, looks for the place of its id that takes the module's
// port, and tests the type's item status.
void BM_InterchangeFilter500Types(benchmark::State& State) {
    TConsoleWorld& World = ConsoleWorld();
    if (World.Console == nullptr || World.Prefilter.size() != kConsoleTypes) {
        State.SkipWithError("the console or its types are missing");
        return;
    }
    Pxd_ns::TConsoleCriterionList Crit;
    World.Ctrl->BuildCriterionList(World.Console, nullptr, Crit, World.Ctrl->GetConsMntIFs());
    const uint32_t Mask = World.Ctrl->GetItemStatusMask();
    Bo_ns::TObjectsList Result(nullptr, u"BENCH_RESULT");
    size_t Found = 0, Plain = 0;
    Hwinfo_ns::IHWDBQueries& Queries = *World.Queries;
    Hwinfo_ns::IUnitPortManager* PortManager = World.Console->GetUnitPortManager();
    const uint32_t ConsoleBit = StatusBit(Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(kFirstConsole))
                                              ->GetFctBlockConst(World.Console->GetPartMode(), kItemStatus));
    BenchAlternate::Run(
        State, "interchange filter: 500 types / loop",
        [&] {
            World.Ctrl->FilterInterchangeTypes(World.Console, Crit, Result, World.Prefilter, nullptr, false, Mask);
            Found = Result.size();
        },
        [&] {
            size_t Count = 0;
            Bo_ns::TObjectsList IFs(nullptr, u"BENCH_IFS");
            for (const Bo_ns::TListObject& Type : World.Prefilter) {
                Hwinfo_ns::IHWPartInfo* Part =
                    Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Type.id)));
                if (Part == nullptr)
                    continue;
                const uint32_t Bits = Part->GetDefaultModeFctBlockBits();
                IFs.Clear();
                Queries.ListInterfaces(Part->GetPartRecord(), Bits, kMount, &IFs, nullptr);
                bool All = true;
                for (const Pxd_ns::TConsoleCriterion& C : Crit) {
                    if (C.Kind == Pxd_ns::cctItemStatus) {
                        All = ((ConsoleBit | Mask) & StatusBit(Part->GetFctBlockConst(Bits, kItemStatus))) != 0;
                    } else {
                        bool Passed = false;
                        for (const Bo_ns::TListObject& Entry : IFs) {
                            Hwinfo_ns::IHWInterface* IF = InterfaceOf(Entry);
                            if (IF != nullptr && RecordID(IF->GetHWInfo()) == C.ID &&
                                C.Interface->CanConnect(IF, nullptr, PortManager)) {
                                Passed = true;
                                break;
                            }
                        }
                        All = Passed;
                    }
                    if (!All)
                        break;
                }
                Count += All ? 1 : 0;
            }
            Plain = Count;
        });
    if (Found != Plain || Found == 0)
        State.SkipWithError("the filter and the loop disagree");
}
BENCHMARK(BM_InterchangeFilter500Types)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Each round runs the compatible-parts task on the calling thread over the 2,000 entries (its begin step copies the
// console's free places and the browser's list, its end step hands the result over); against a loop of the same kind,
// status and place tests. The main-thread steps are timed on their own.
void BM_CompatiblePartsRun2000Entries(benchmark::State& State) {
    TConsoleWorld& World = ConsoleWorld();
    Pxd_ns::TCECFilterCompat* Task = World.Ctrl->GetCompatFilterTask();
    if (World.Console == nullptr || Task == nullptr) {
        State.SkipWithError("no console");
        return;
    }
    Hwinfo_ns::IHWDBQueries& Queries = *World.Queries;
    const uint32_t Mask = World.Ctrl->GetItemStatusMask();
    std::vector<Hwinfo_ns::IHWInterface*> Free;
    for (const Bo_ns::TListObject& Entry : World.Ctrl->GetConsMntIFs())
        if (const uint32_t ID = RecordID(Entry.GetObject<Hwinfo_ns::IHWInfo>());
            World.Console->GetConnectedUnit(static_cast<uint16_t>(ID)) == nullptr)
            Free.push_back(InterfaceOf(Entry));
    size_t Plain = 0;
    double Steps = 0, Runs = 0;
    BenchAlternate::Run(
        State, "compatible parts: 2,000 / loop",
        [&] {
            const double Start = BenchAlternate::ThreadSeconds();
            Task->Prepare();
            const double Prepared = BenchAlternate::ThreadSeconds();
            Task->Execute();
            const double Ran = BenchAlternate::ThreadSeconds();
            Task->ProcessResult();
            const double End = BenchAlternate::ThreadSeconds();
            Steps += (Prepared - Start) + (End - Ran);
            Runs += End - Start;
        },
        [&] {
            size_t Count = 0;
            std::unordered_set<uint64_t> Seen;
            Bo_ns::TObjectsList IFs(nullptr, u"BENCH_PIFS");
            for (const Pxd_ns::TPartIDModeID& P : World.Browser.Parts) {
                if (!Seen.insert(uint64_t(P.TypeID) << 32 | P.PFBs).second)
                    continue;
                Hwinfo_ns::IHWPartInfo* Part =
                    Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(P.TypeID)));
                if (Part == nullptr)
                    continue;
                const int32_t Kind = Part->GetClass();
                if (Kind != 1 && Kind != 2 && Kind != 10 && Kind != 14)
                    continue;
                const Hwinfo_ns::TKindedValue S = Part->GetFctBlockConst(P.PFBs, kItemStatus);
                if (S.IsValid() && uint32_t(S.Value) != kNoValue && (Mask & (1u << (uint32_t(S.Value) & 31u))) == 0)
                    continue;
                IFs.Clear();
                Queries.ListInterfaces(Part->GetPartRecord(), P.PFBs, kMount, &IFs, nullptr);
                bool Passes = false;
                for (const Bo_ns::TListObject& Entry : IFs) {
                    Hwinfo_ns::IHWInterface* Own = InterfaceOf(Entry);
                    for (Hwinfo_ns::IHWInterface* Place : Free)
                        if (Own != nullptr && Place->CanConnect(Own, nullptr, nullptr)) {
                            Passes = true;
                            break;
                        }
                    if (Passes)
                        break;
                }
                Count += Passes ? 1 : 0;
            }
            Plain = Count;
        });
    if (World.Browser.Compatible.size() != Plain || Plain == 0)
        State.SkipWithError("the run and the loop disagree");
    if (Runs > 0)
        std::printf("compatible parts: main-thread steps %.2f %% of the run\n", 100.0 * Steps / Runs);
}
BENCHMARK(BM_CompatiblePartsRun2000Entries)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("console edit controller: the interchange filter over 500 types with 16 mounted "
                                "modules (target: within 1.3x); the compatible-parts run over 2,000 entries (target: "
                                "within 1.2x, main-thread steps at most 10 %)");
    benchmark::Shutdown();
    return 0;
}
