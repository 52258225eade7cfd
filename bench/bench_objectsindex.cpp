// Bringing an objects-index list of 10,000 ids in line with a device list of 10,000 objects, against the least work
// the operation needs (collecting the list's block IDs and sorting both id lists), alternated in one run: within 3x.
// The ratio and the sort's share of the baseline are printed with the load.
#include "Alternate.h"
#include "ProjectClasses.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/ProjectData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

constexpr uint32_t IndexSize = 10000;
constexpr uint16_t ListID = 7;
constexpr uint8_t DeviceNumber = 2;

// The least project: an item register and devices by block ID.
class TBenchProject : public TPXObject, public IPXProject {
public:
    TBenchProject() : TPXObject(nullptr, 2, false, 0) { RefreshProject(); }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXO() override { return this; }
    IUndoManager* GetProjectUndoManager() override { return nullptr; }
    IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    IItemRegister* AsIR() override { return &Register; }
    IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    IBaseDevice* GetDeviceByID(uint32_t ID) override { return ID == DeviceNumber ? Device : nullptr; }

    TItemRegister Register;
    IBaseDevice* Device = nullptr;
};

// A device that holds one list of objects.
class TBenchDevice : public TPXObject, public IBaseDevice {
public:
    TBenchDevice(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
};

void BM_SyncObjectsIndex(benchmark::State& State) {
    BenchProject::RegisterClasses();
    RegisterHexUintIDsClass(*GetClassBroker());
    TBenchProject Project;
    TBenchDevice Device(&Project, DeviceNumber);
    Project.Device = &Device;
    TPXObjectVec List(&ClassID_TPXObject, &Device, ListID, u"Obj", 0);
    for (uint32_t ID = 1; ID <= IndexSize; ++ID)
        List.Add(InvalidIndex)->SetID(ID, sidQuiet);
    TExtraData Extra(&Project, 7);
    IUIntIDsTagged* Made = Extra.GetObjectsIndexList(ListID, DeviceNumber, 0);
    auto* Element = Made != nullptr ? dynamic_cast<THexUintIDs*>(Made) : nullptr;
    if (Element == nullptr)
        throw std::runtime_error("no index list");

    // The element as an editor leaves it: the list's ids shuffled, one in 20 replaced by an id the
    // list lacks and one in 50 doubled.
    std::vector<uint32_t> Start(IndexSize);
    for (uint32_t I = 0; I < IndexSize; ++I)
        Start[I] = I + 1;
    std::mt19937 Random(42);
    std::shuffle(Start.begin(), Start.end(), Random);
    for (uint32_t I = 0; I < IndexSize; I += 20)
        Start[I] = IndexSize + 1 + I;
    for (uint32_t I = 7; I < IndexSize; I += 50)
        Start[I] = Start[I - 1];

    auto Prepare = [&] {
        Element->IDs().Clear();
        for (uint32_t Value : Start)
            Element->IDs().Insert(InvalidIndex, THexNum<unsigned int>(Value));
    };
    double Collect = 0, Sort = 0;
    auto Baseline = [&] {
        std::vector<uint32_t> Listed, Held;
        Collect += BenchAlternate::Seconds([&] {
            Listed.reserve(List.Size());
            for (uint32_t I = 0; I < List.Size(); ++I)
                Listed.push_back(List.GetByIndex(I)->GetID());
            Held.reserve(Element->IDs().Size());
            for (uint32_t I = 0; I < Element->IDs().Size(); ++I)
                Held.push_back(Element->IDs().GetNumber(I));
        });
        Sort += BenchAlternate::Seconds([&] {
            std::sort(Listed.begin(), Listed.end());
            std::sort(Held.begin(), Held.end());
        });
        benchmark::DoNotOptimize(Listed.data());
        benchmark::DoNotOptimize(Held.data());
    };
    auto Measured = [&] { Extra.SyncObjectsIndex(ListID, DeviceNumber); };
    // Both sides start from the element as an editor leaves it, made again untimed before each side: the baseline
    // after the synchronisation would sort a list it had already put in order.
    BenchAlternate::TPair Pair;
    bool MeasuredFirst = true;
    for (auto _ : State) {
        double A = 0, C = 0;
        BenchAlternate::InTurn(
            MeasuredFirst,
            [&] {
                Prepare();
                A = BenchAlternate::Seconds(Measured);
            },
            [&] {
                Prepare();
                C = BenchAlternate::Seconds(Baseline);
            });
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    BenchAlternate::Keep("SyncObjectsIndex", Pair);
    Prepare();
    Measured();
    if (Element->IDs().Size() != IndexSize)
        throw std::runtime_error("the synchronised list has the wrong size");
    const double Total = Collect + Sort;
    std::printf("\nthe sort's share of the baseline: %.1f%%\n", Total > 0 ? 100.0 * Sort / Total : 0.0);
}

} // namespace

BENCHMARK(BM_SyncObjectsIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("SyncObjectsIndex against collecting the block IDs and sorting both lists (target 3x)");
    benchmark::Shutdown();
    return 0;
}
