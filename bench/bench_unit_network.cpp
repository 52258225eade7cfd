// The unit network of a device: the neighbour map plus all distances from unit 1 on trees of 100, 1,000 and 10,000
// units (six links each; the search reaches every unit), alternated with building the map alone; and the path search on
// a complete graph of 12 units, where both lists of 128 paths fill. Printed: time per unit of the 10,000 case over the
// 100 case (target within 2x) and the distances over the map alone (target within 3x).
#include "Alternate.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitNwCalc.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unordered_map>

namespace {

using namespace Pxd_ns;

// A device whose units are found by id in constant time, as the real device's register finds them.
class TNetworkBenchDevice : public TPXObject, public IBaseDevice {
public:
    TNetworkBenchDevice() : TPXObject(nullptr, 1, false, 0) {
        Units = new TPXObjectVec(&ClassID_TIOUnit, this, 3, u"IOUNIT", 0);
    }
    ~TNetworkBenchDevice() override {
        Destroying = true;
        delete Units;
    }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    void AddUnitToRegister(IIOUnit* Unit) override { Pending.push_back(Unit); }
    void RemoveUnitFromRegister(IIOUnit* Unit) override {
        Register.erase(static_cast<uint16_t>(Unit->GetUnitBlockID()));
    }
    IIOUnit* FindRegisteredUnit(uint16_t ID) override {
        const auto Found = Register.find(ID);
        return Found != Register.end() ? Found->second : nullptr;
    }
    bool IsDeviceDestroying() override { return Destroying; }
    Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() override { return Units->GetBlockObject(); }
    uint32_t GetIOUnitCount() override { return Units->Size(); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override { return dynamic_cast<TIOUnit*>(Units->GetByIndex(Index)); }

    // Units 1..Count as a tree in which each unit links to five children (ports 2-6) and its parent (port 1): six
    // links each, and every unit within MaxPathNodes nodes of unit 1 up to 5^8 units, so that the search from unit 1
    // reaches them all.
    void Fill(uint32_t Count) {
        std::vector<TIOUnit*> Made;
        for (uint32_t ID = 1; ID <= Count; ++ID) {
            auto* Unit = dynamic_cast<TIOUnit*>(Units->Add(0xFFFFFFFF));
            Unit->SetID(ID, 0);
            Made.push_back(Unit);
        }
        for (TIOUnit* Unit : Made)
            Register[static_cast<uint16_t>(Unit->GetID())] = Unit;
        auto Wire = [&](uint32_t A, uint16_t PortA, uint32_t B, uint16_t PortB) {
            auto* Record = dynamic_cast<IIOUnitPortConnect*>(Made[A - 1]->GetConnections()->Add(0xFFFFFFFF));
            Record->SetConnection(PortA, static_cast<uint16_t>(B), PortB);
        };
        for (uint32_t ID = 1; ID <= Count; ++ID)
            for (uint16_t Child = 0; Child < 5; ++Child) {
                const uint32_t Other = 5 * (ID - 1) + 2 + Child;
                if (Other > Count)
                    break;
                Wire(ID, static_cast<uint16_t>(2 + Child), Other, 1);
                Wire(Other, 1, ID, static_cast<uint16_t>(2 + Child));
            }
    }

    TPXObjectVec* Units;
    std::vector<IIOUnit*> Pending;
    std::unordered_map<uint16_t, IIOUnit*> Register;
    bool Destroying = false;
};

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

void BM_Distances(benchmark::State& State) {
    Start();
    const auto Count = static_cast<uint32_t>(State.range(0));
    TNetworkBenchDevice Device;
    Device.Fill(Count);
    size_t Reached = 0;
    BenchAlternate::Run(
        State, "distances " + std::to_string(Count),
        [&] {
            TUnitNeighborMap Map;
            TIOUnitNwCalc::GetUnitNeighbors(&Device, Map, nullptr);
            TUnitDistances Distances;
            TIOUnitNwCalc::GetShortestPathLengths(1, Map, Distances);
            Reached = Distances.size();
            benchmark::DoNotOptimize(Distances);
        },
        [&] {
            TUnitNeighborMap Map;
            TIOUnitNwCalc::GetUnitNeighbors(&Device, Map, nullptr);
            benchmark::DoNotOptimize(Map);
        });
    State.counters["reached"] = static_cast<double>(Reached);
    if (Reached != Count)
        State.SkipWithError("the search did not reach every unit");
}
BENCHMARK(BM_Distances)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindPathsComplete12(benchmark::State& State) {
    TUnitNeighborMap Map;
    for (uint32_t A = 1; A <= 12; ++A)
        for (uint32_t B = 1; B <= 12; ++B)
            if (A != B)
                Map[A].insert(B);
    auto Results = std::make_unique<TNodePaths>();
    BenchAlternate::Run(
        State, "find paths 12 complete",
        [&] {
            Results->Clear();
            benchmark::DoNotOptimize(TIOUnitNwCalc::FindPaths(1, 12, Map, *Results));
        },
        [&] { benchmark::DoNotOptimize(TIOUnitNwCalc::GetShortestPathLength(1, 12, Map)); });
}
BENCHMARK(BM_FindPathsComplete12)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("measured / baseline");
    auto& Pairs = BenchAlternate::Pairs();
    const auto Small = Pairs.find("distances 100");
    const auto Large = Pairs.find("distances 10000");
    if (Small != Pairs.end() && Large != Pairs.end() && Small->second.Rounds > 0 && Large->second.Rounds > 0) {
        const double PerUnitSmall = BenchAlternate::Median(Small->second.MeasuredRounds) / 100.0;
        const double PerUnitLarge = BenchAlternate::Median(Large->second.MeasuredRounds) / 10000.0;
        std::printf("  per unit, 10,000 units / 100 units: %6.2fx (median)  (target 2x)\n",
                    PerUnitLarge / PerUnitSmall);
        std::printf("  distances / map alone (10,000):     %6.2fx (median)  (target 3x)\n",
                    BenchAlternate::MedianRatio(Large->second));
    }
    return 0;
}
