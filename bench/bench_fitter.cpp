// The fitter's run (DoFit, plain) over synthetic consoles: a core and N modules in a two-level tree, five resources per
// part, one or two connections per unit, N = 10, 100 and 1,000; against a loop that resolves the same values with
// plain maps (resource id to value per part, one pass per round, the same rounds). Target: within 3x at N = 1,000.
// The ratio, the rounds and the result records are printed. Then DoFit with the scenario check on the console of
// N = 100 with p = 0, 4 and 10 redundancy pairs (power feeds of the core), against p = 0 fitted once per scenario in
// the same run: target within 1.3x.
#include "Alternate.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Fitter/HWFitter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Hwinfo_ns;
using Pxd_ns::IHWConfigPart;
using Pxd_ns::IIOUnit;
using Pxd_ns::THWConfigConnect;

constexpr int ResourcesPerPart = 5;

// Part types of the scenario bench: a core with 20 power inputs in ten groups, and a supply.
constexpr int32_t PairCoreType = 7201;
constexpr int32_t PairSupplyType = 7202;
// The core's power inputs, past the ports that join its modules.
constexpr int PairFirstPort = 2001;

// A configured part that is a unit; with a part type it has a port manager naming its definition.
class TBenchUnit : public IIOUnit, public IHWConfigPart, public Hwinfo_ns::IUnitPortManager {
public:
    explicit TBenchUnit(uint32_t ID, uint32_t Distance, int32_t Type = 0) : FID(ID), FDistance(Distance), FType(Type) {}
    IUnitPortManager* GetUnitPortManager() override { return FType != 0 ? this : nullptr; }
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString&, uint32_t) override { return 0; }
    int32_t GetUnitTypeID() override { return FType; }
    uint32_t GetUnitModeBits() override { return 1; }
    int32_t GetModeID() override { return 0; }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return nullptr; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* Interface) override { return Interface; }
    IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, IUnitPortManager*, uint32_t) override { return true; }
    virtual ~TBenchUnit() = default;
    uint32_t GetUnitBlockID() override { return FID; }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    int32_t GetConst(std::u16string_view, Bo_ns::IVAQClass*, int32_t Default, uint32_t) override { return Default; }
    UnicodeString GetName() override { return u"Unit"; }
    uint32_t GetHWNumber() override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return GetHWInfoDBPtr(); }
    uint32_t GetHWConfigValueA() override { return FDistance; }
    int32_t GetHWConfigValueB(bool) override { return 0; }
    uint32_t GetBlockID() override { return FID; }
    UnicodeString GetInterfaceText() override { return {}; }

private:
    uint32_t FID;
    uint32_t FDistance;
    int32_t FType;
};

// A fit part that holds five resources of its own: supplies at the core, demands in the modules.
class TBenchFitPart : public THWFitPart {
public:
    TBenchFitPart(const std::vector<uint32_t>& IDs, int32_t Value) : THWFitPart(nullptr), FIDs(IDs), FValue(Value) {}
    void Reset() override {
        THWFitPart::Reset();
        for (uint32_t ID : FIDs)
            AddCondition(ID, {FValue, 1}, UnicodeString());
    }

private:
    const std::vector<uint32_t>& FIDs;
    int32_t FValue;
};

struct TConsole {
    std::vector<std::unique_ptr<TBenchUnit>> Units;
    std::unique_ptr<THWFitter> Fitter;
    // Per part: its neighbours (the baseline's connections).
    std::vector<std::vector<uint32_t>> Neighbours;
};

const std::vector<uint32_t>& ResourceIDs() {
    static const std::vector<uint32_t> IDs = [] {
        std::vector<uint32_t> Made;
        for (int Each = 0; Each < ResourcesPerPart; ++Each)
            Made.push_back(THWFitter::ResourceHash(UnicodeString::FromUtf8("RESOURCE.BENCH" + std::to_string(Each))));
        return Made;
    }();
    return IDs;
}

// Part 0 is the core; the first tenth of the modules hang at the core, the others at those. With pairs, the core
// is fed over that many pairs of power inputs by supplies of their own.
std::unique_ptr<TConsole> MakeConsole(uint32_t Modules, uint32_t Pairs = 0) {
    auto Console = std::make_unique<TConsole>();
    Console->Fitter = std::make_unique<THWFitter>(nullptr);
    const uint32_t Hubs = std::max<uint32_t>(1, Modules / 10);
    Console->Neighbours.resize(Modules + 1);
    for (uint32_t Index = 0; Index <= Modules; ++Index) {
        const uint32_t Distance = Index == 0 ? 0 : (Index <= Hubs ? 1 : 2);
        Console->Units.push_back(
            std::make_unique<TBenchUnit>(Index + 1, Distance, Index == 0 && Pairs != 0 ? PairCoreType : 0));
        auto* Part = new TBenchFitPart(ResourceIDs(), Index == 0 ? static_cast<int32_t>(Modules) : -1);
        Console->Fitter->InsertFitPart(Part);
        Part->AssignConfigPart(Console->Units.back().get());
    }
    const auto Join = [&](uint32_t A, uint32_t B, uint16_t PortA, uint16_t PortB) {
        Console->Fitter->AddConnection(
            THWConfigConnect{Console->Units[A].get(), PortA, Console->Units[B].get(), PortB});
        Console->Neighbours[A].push_back(B);
        Console->Neighbours[B].push_back(A);
    };
    for (uint32_t Index = 1; Index <= Modules; ++Index) {
        const uint32_t Up = Index <= Hubs ? 0 : 1 + (Index - Hubs - 1) % Hubs;
        Join(Up, Index, static_cast<uint16_t>(10 + Index), 1);
    }
    // A second connection for every fourth module, to its neighbour on the same level.
    for (uint32_t Index = 2; Index <= Modules; Index += 4)
        Join(Index - 1, Index, 2, 3);
    static const std::vector<uint32_t> NoResources;
    for (uint32_t Feed = 0; Feed < 2 * Pairs; ++Feed) {
        Console->Units.push_back(std::make_unique<TBenchUnit>(Modules + 2 + Feed, 1, PairSupplyType));
        auto* Supply = new TBenchFitPart(NoResources, 0);
        Console->Fitter->InsertFitPart(Supply);
        Supply->AssignConfigPart(Console->Units.back().get());
        Console->Fitter->AddConnection(THWConfigConnect{Console->Units.back().get(), 1, Console->Units[0].get(),
                                                        static_cast<uint16_t>(PairFirstPort + Feed)});
    }
    return Console;
}

// The definitions of the scenario bench's core and supply.
bool ImportPairParts(Hwinfo_ns::IHWInfoDB* Database, const std::string& Folder) {
    std::string Ports;
    for (int Port = PairFirstPort; Port < PairFirstPort + 20; ++Port)
        Ports += "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"KelvoPowerIn\" Type=\"P\" Group=\"" +
                 std::to_string((Port - PairFirstPort) / 2 + 1) +
                 "\"><RESOURCE Name=\"DAin\" Value=\"100\"/></INTERFACE>";
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml")
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
    std::ofstream(Folder + "/defs/parts.xml")
        << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"DAin\"/>"
           "<DEFINE type=\"PartType\" Name=\"PairCore\" Value=\"7201\"/>"
           "<DEFINE type=\"PartType\" Name=\"PairSupply\" Value=\"7202\"/></DEFINES><PARTLIST>"
           "<PART typeid=\"7201\" name=\"Core\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Main\">"
        << Ports
        << "</FUNCTIONBLOCK></PART><PART typeid=\"7202\" name=\"Supply\">"
           "<PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"Main\">"
           "<INTERFACE PortID=\"1\" Name=\"PowerOut\" Type=\"P\"><RESOURCE Name=\"DAin\" Value=\"100\"/>"
           "</INTERFACE></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
    auto* Root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Database->AddDataSet());
    return Root != nullptr &&
           Hwinfo_ns::TXMLImport(UnicodeString::FromUtf8(Folder + "/defs/")).Import(Root) == Hwinfo_ns::hisOk;
}

// The same resolution with plain maps: each pass lists a part's ids, takes each value from its own map and
// adds the values of its neighbours' maps.
int64_t PlainResolution(const TConsole& Console, int32_t Rounds,
                        std::vector<std::map<uint32_t, Pxd_ns::TResourceValue>>& Maps) {
    const size_t Count = Console.Neighbours.size();
    int64_t Sum = 0;
    for (int32_t Round = 0; Round < Rounds; ++Round) {
        for (size_t Part = 0; Part < Count; ++Part) {
            std::map<uint32_t, Pxd_ns::TResourceValue>& Own = Maps[Part];
            std::map<uint32_t, Pxd_ns::TResourceValue> Known;
            for (uint32_t ID : ResourceIDs())
                Known.try_emplace(ID, Pxd_ns::TResourceValue{0x7FFFFFFA, 1});
            for (const auto& [ID, Entry] : Known) {
                Pxd_ns::TResourceValue Value{0x7FFFFFFF, 0};
                if (auto It = Own.find(ID); It != Own.end())
                    Value.Assign(It->second);
                for (uint32_t Other : Console.Neighbours[Part])
                    if (auto It = Maps[Other].find(ID); It != Maps[Other].end() && Value.IsUnset())
                        Value.Assign(It->second);
                Sum += Value.Value;
            }
        }
    }
    return Sum;
}

void BM_DoFit(benchmark::State& State) {
    const auto Modules = static_cast<uint32_t>(State.range(0));
    std::unique_ptr<TConsole> Console = MakeConsole(Modules);
    std::vector<std::map<uint32_t, Pxd_ns::TResourceValue>> Maps(Console->Neighbours.size());
    for (size_t Part = 0; Part < Maps.size(); ++Part)
        for (uint32_t ID : ResourceIDs())
            Maps[Part][ID] = {Part == 0 ? static_cast<int32_t>(Modules) : -1, 1};
    uint32_t Status = 0;
    BenchAlternate::Run(
        State, "DoFit N=" + std::to_string(Modules), 0, [&] { Status = Console->Fitter->DoFit(false); },
        [&] { benchmark::DoNotOptimize(PlainResolution(*Console, Console->Fitter->GetRoundCount(), Maps)); },
        // Each run gets a fresh fitter, as each fitting of a device does.
        [&] { Console = MakeConsole(Modules); });
    State.counters["rounds"] = Console->Fitter->GetRoundCount();
    State.counters["records"] = static_cast<double>(Console->Fitter->GetResults().size());
    State.counters["status"] = Status;
}
BENCHMARK(BM_DoFit)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(30);

// The scenario check with p pairs against the console without pairs fitted once per scenario.
void BM_DoFitScenarios(benchmark::State& State) {
    constexpr uint32_t Modules = 100;
    const auto Pairs = static_cast<uint32_t>(State.range(0));
    const uint32_t Scenarios = Pairs == 0 ? 1u : 1u << Pairs;
    std::unique_ptr<TConsole> Console;
    std::unique_ptr<TConsole> Plain;
    uint32_t Status = 0;
    BenchAlternate::Run(
        State, "scenarios p=" + std::to_string(Pairs), 0, [&] { Status = Console->Fitter->DoFit(true); },
        [&] {
            for (uint32_t Each = 0; Each < Scenarios; ++Each)
                benchmark::DoNotOptimize(Plain->Fitter->DoFit(false));
        },
        [&] {
            Console = MakeConsole(Modules, Pairs);
            Plain = MakeConsole(Modules);
        });
    State.counters["scenarios"] = Scenarios;
    State.counters["pairs"] = static_cast<double>(Console->Fitter->GetRedundancyPairs().size());
    State.counters["status"] = Status;
}
BENCHMARK(BM_DoFitScenarios)->Arg(0)->Arg(4)->Arg(10)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    char Folder[] = "/tmp/benchfitter-XXXXXX";
    if (::mkdtemp(Folder) != nullptr)
        ::setenv("VAQ_DATA_DIR", Folder, 1);
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    Hwinfo_ns::RegisterHWInfoTypes();
    Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
    if (Database == nullptr)
        std::fprintf(stderr, "no hardware database: the figures measure less\n");
    else if (!ImportPairParts(Database, Folder))
        std::fprintf(stderr, "the pairs' definitions did not import: the scenario figures measure nothing\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("DoFit over the plain map resolution of the same rounds (target 3x at N=1000); "
                                "scenarios p over p=0 fitted once per scenario (target 1.3x)");
    Hwinfo_ns::DestroyHWDB();
    return 0;
}
