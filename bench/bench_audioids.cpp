// Audio ids: renumbering after format changes against one walk of the register per provider, cached channel ids
// against an array read under a shared lock, reattaching the ids of a loaded project on 1, 2 and 8 workers, and how
// making references and renumbering grow with the providers (targets: flat; 4x the console within 5x the time).
#include "Alternate.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQUtil/VAQSync.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr size_t kIDs = 50000;
constexpr uint32_t kProviders = 100;

class TBenchProject : public TPXObject, public IPXProject {
public:
    TBenchProject() : TPXObject(nullptr, 2, false, 0) {}
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 2 ? &AudioIDs : nullptr; }
    IBaseDevice* GetDeviceByID(uint32_t ID) override { return ID == 3 ? Device : nullptr; }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return 0; }
    Bo_ns::TValueRegister AudioIDs;
    IBaseDevice* Device = nullptr;
};

class TBenchDevice : public TPXObject, public IBaseDevice {
public:
    explicit TBenchDevice(TBenchProject* Project) : TPXObject(Project, 3, false, 0), Register(this) {
        RefreshProject();
        Project->Device = this;
        Roots = new TAudioIDProviders(this, 1, nullptr, 0);
        for (uint32_t Root = 0; Root < 2; ++Root) {
            RootRanges[Root] = new TAudioIDProvider(Roots, nullptr, 0);
            Roots->InsertElem(Bo_ns::InvalidIndex, RootRanges[Root], false);
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            RootRanges[Root]->Init(Info, 64 + Root);
        }
        Signals = new TSignals(this);
    }
    ~TBenchDevice() override {
        delete Signals;
        delete Roots;
    }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return RootRanges[Index == 1 ? 1 : 0]; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint8_t GetDeviceID() override { return 3; }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }

    class TSignals : public TPXObject {
    public:
        explicit TSignals(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 20, false, 0) {
            RefreshProject();
            Providers = new TAudioIDProviders(this, 1, nullptr, 0);
        }
        int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
        TAudioIDProviders* Providers;
    };

    TAPIDRegister Register;
    TAudioIDProviders* Roots = nullptr;
    TAudioIDProvider* RootRanges[2] = {nullptr, nullptr};
    TSignals* Signals = nullptr;
};

// A device with 100 stereo providers and 50,000 references to their channels, or other numbers of both.
struct TScene {
    explicit TScene(uint32_t Providers = kProviders, size_t References = kIDs) : ProviderCount(Providers) {
        Device = std::make_unique<TBenchDevice>(&Project);
        std::vector<TAudioIDCreationInfo> Infos(Providers, TAudioIDCreationInfo(2, 1, 2, false));
        Device->Signals->Providers->CreateProviders(Infos.data(), Providers, Device.get());
        MakeReferences(References);
    }
    // References to the providers' channels in turn.
    void MakeReferences(size_t Count) {
        IDs.reserve(IDs.size() + Count);
        for (size_t Index = 0; Index < Count; ++Index) {
            TAudioIDProvider* Provider = Device->Signals->Providers->GetProviderAt(Index % ProviderCount);
            IDs.push_back(std::make_unique<TAudioID>(&Project, Provider->GetAudioID(Index % 2)->GetValue()));
            IDs.back()->SetPreferredSubChannel(255);
        }
    }
    ~TScene() {
        IDs.clear();
        Device.reset();
    }
    TAudioIDProvider* Provider(uint32_t Index) { return Device->Signals->Providers->GetProviderAt(Index); }
    uint32_t ProviderCount;
    TBenchProject Project;
    std::unique_ptr<TBenchDevice> Device;
    std::vector<std::unique_ptr<TAudioID>> IDs;
};

// One walk of the value register per provider, testing "same source" against its channel 0.
size_t SameSourceWalks(TScene& Scene) {
    size_t Found = 0;
    for (uint32_t Index = 0; Index < Scene.ProviderCount; ++Index) {
        TAudioID* First = Scene.Provider(Index)->GetAudioID(0);
        struct TCount : Bo_ns::IValueLister {
            TAudioID* First;
            size_t& Found;
            TCount(TAudioID* First, size_t& Found) : First(First), Found(Found) {}
            bool ListValue(Bo_ns::IRegisteredValue* Value) override {
                auto* ID = dynamic_cast<TAudioID*>(Value);
                Found += ID != nullptr && ID->GetValue() != 0 && TAudioID::IsSameSource(*First, *ID) ? 1 : 0;
                return true;
            }
        } Lister(First, Found);
        Scene.Project.AudioIDs.List(Lister);
    }
    return Found;
}

// Every provider changes format (Stereo and back on alternate rounds); the references follow.
void Renumber(TScene& Scene, uint32_t Format) {
    for (uint32_t Index = 0; Index < Scene.ProviderCount; ++Index)
        Scene.Provider(Index)->SetFormat(Format);
}

void BM_RenumberVsWalks(benchmark::State& State) {
    TScene Scene;
    double Walk = 0, Work = 0;
    uint32_t Format = 0;
    for (auto _ : State) {
        auto T0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SameSourceWalks(Scene));
        auto T1 = std::chrono::steady_clock::now();
        Renumber(Scene, Format);
        auto T2 = std::chrono::steady_clock::now();
        Format ^= 1;
        Walk += std::chrono::duration<double>(T1 - T0).count();
        Work += std::chrono::duration<double>(T2 - T1).count();
    }
    State.counters["ratio"] = Work / Walk;
    std::printf("renumber 100 format changes / 100 same-source walks over %zu ids: %.2fx\n", kIDs, Work / Walk);
}

void BM_CachedIDVsLockedArray(benchmark::State& State) {
    TScene Scene;
    TAudioIDProvider* Provider = Scene.Provider(7);
    Provider->GetAudioID(1);
    std::vector<uint32_t> Array(64, 1);
    Vaqutil_ns::TSRWLock Lock;
    constexpr int kCalls = 100000;
    double Base = 0, Work = 0;
    for (auto _ : State) {
        auto T0 = std::chrono::steady_clock::now();
        uint32_t Sum = 0;
        for (int Call = 0; Call < kCalls; ++Call) {
            Vaqutil_ns::TBAutoLock Guard(&Lock, 0, "bench");
            Sum += Array[static_cast<size_t>(Call) & 63];
        }
        benchmark::DoNotOptimize(Sum);
        auto T1 = std::chrono::steady_clock::now();
        for (int Call = 0; Call < kCalls; ++Call)
            benchmark::DoNotOptimize(Provider->GetAudioID(static_cast<uint32_t>(Call) & 1));
        auto T2 = std::chrono::steady_clock::now();
        Base += std::chrono::duration<double>(T1 - T0).count();
        Work += std::chrono::duration<double>(T2 - T1).count();
    }
    State.counters["ratio"] = Work / Base;
    std::printf("cached GetAudioID / array read under a shared lock: %.2fx\n", Work / Base);
}

// Runs Body(Index) for every index below Count on the given number of threads, which take blocks of 256
// indices from a shared counter, so that a thread held up by the machine's other work does not hold up the
// end; answers the seconds from the first start to the last join.
template <class F>
double OnWorkers(size_t Count, size_t Workers, F&& Body) {
    constexpr size_t kBlock = 256;
    std::atomic<size_t> Next{0};
    auto T0 = std::chrono::steady_clock::now();
    std::vector<std::thread> Threads;
    for (size_t Worker = 0; Worker < Workers; ++Worker)
        Threads.emplace_back([&] {
            for (size_t First = Next.fetch_add(kBlock); First < Count; First = Next.fetch_add(kBlock))
                for (size_t Index = First; Index < std::min(Count, First + kBlock); ++Index)
                    Body(Index);
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
}

// The register's search for a value without its lock, over a copy of its entries: the walk alone.
IAudioIDProvider* WalkUnlocked(const std::vector<IAudioIDProvider*>& Ranges, uint32_t Value) {
    const uint32_t Address = Value & 0x7FFF;
    const bool Output = (Value & 0x8000) != 0;
    IAudioIDProvider* Candidate = nullptr;
    for (IAudioIDProvider* Range : Ranges) {
        if (Range->IsOutput() != Output)
            continue;
        const uint32_t Base = Range->GetAddr();
        if (Address < Base || Address - Base >= GetAudioFormatChannels(Range->GetFormat(), Range->GetSize()))
            continue;
        if (Candidate == nullptr || Range->GetSize() <= Candidate->GetSize())
            Candidate = Range;
        if (Candidate->GetFormat() != AudioIDBits::BaseAddrRangeFormat)
            return Candidate;
    }
    return Candidate;
}

// Reattaching every id on 1, 2 and 8 workers; beside it, to show where the floor lies, the same number of
// unlocked walks and of shared lock-and-release pairs on the register's lock, on 1 and 8 workers.
void BM_ReattachWorkers(benchmark::State& State) {
    TScene Scene;
    std::vector<IAudioIDProvider*> Ranges;
    for (uint32_t Index = 0; Index < Scene.Device->Register.size(); ++Index)
        Ranges.push_back(Scene.Device->Register.at(Index));
    std::vector<uint32_t> Values;
    for (const auto& ID : Scene.IDs)
        Values.push_back(ID->GetValue());
    auto Reattach = [&Scene](size_t Index) { Scene.IDs[Index]->Reattach(nullptr, 0); };
    auto Walk = [&](size_t Index) { benchmark::DoNotOptimize(WalkUnlocked(Ranges, Values[Index])); };
    auto Lock = [&Scene](size_t) { Vaqutil_ns::TBAutoLock Guard(&Scene.Device->Register, 0, "bench"); };
    double One = 0, Two = 0, Eight = 0, Walk1 = 0, Walk8 = 0, Lock1 = 0, Lock8 = 0;
    for (auto _ : State) {
        One += OnWorkers(kIDs, 1, Reattach);
        Two += OnWorkers(kIDs, 2, Reattach);
        Eight += OnWorkers(kIDs, 8, Reattach);
        Walk1 += OnWorkers(kIDs, 1, Walk);
        Walk8 += OnWorkers(kIDs, 8, Walk);
        Lock1 += OnWorkers(kIDs, 1, Lock);
        Lock8 += OnWorkers(kIDs, 8, Lock);
    }
    State.counters["speedup2"] = One / Two;
    State.counters["speedup8"] = One / Eight;
    const double Rounds = static_cast<double>(State.iterations()) * kIDs;
    std::printf("reattach %zu ids: 2 workers %.2fx, 8 workers %.2fx faster than 1 (%u hardware threads); "
                "per id on 1 worker: reattach %.0f ns, unlocked walk %.0f ns (8 workers %.2fx), shared lock and "
                "release %.0f ns (8 workers %.2fx)\n",
                kIDs, One / Two, One / Eight, std::thread::hardware_concurrency(), One / Rounds * 1e9,
                Walk1 / Rounds * 1e9, Walk1 / Walk8, Lock1 / Rounds * 1e9, Lock1 / Lock8);
}

// Growth with the providers, the two sizes in turn in every round on the CPU clock: making 10,000 references on
// the channels of 100 against 1,600 providers (the same work, so the target is flat), and renumbering every
// provider of a console of 100 providers with 50,000 references against one of 400 with 200,000.
void BM_Growth(benchmark::State& State) {
    constexpr size_t kMade = 10000;
    BenchAlternate::TGrowth Made{"references made, 16x the providers", 100, 1600};
    BenchAlternate::TGrowth Renumbered{"renumbering, 4x providers and ids", 100, 400};
    TScene FewProviders(100, 0), ManyProviders(1600, 0);
    TScene Small(100, 50000), Large(400, 200000);
    uint32_t Format = 0;
    bool SmallFirst = true;
    for (auto _ : State) {
        double Times[2][2] = {};
        auto Side = [&](int Big) {
            TScene& Providers = Big != 0 ? ManyProviders : FewProviders;
            Times[Big][0] = BenchAlternate::Seconds([&] { Providers.MakeReferences(kMade); });
            Providers.IDs.clear();
            Times[Big][1] = BenchAlternate::Seconds([&] { Renumber(Big != 0 ? Large : Small, Format); });
        };
        BenchAlternate::InTurn(
            SmallFirst, [&] { Side(0); }, [&] { Side(1); });
        Format ^= 1;
        Made.Add(Times[0][0], Times[1][0]);
        Renumbered.Add(Times[0][1], Times[1][1]);
        State.SetIterationTime(Times[1][0] + Times[1][1]);
    }
    BenchAlternate::Keep(Made);
    BenchAlternate::Keep(Renumbered);
}

BENCHMARK(BM_RenumberVsWalks)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Growth)->UseManualTime()->Iterations(9);
BENCHMARK(BM_CachedIDVsLockedArray)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReattachWorkers)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintGrowths("growth with the providers (targets: references flat; renumbering within 5x)");
    benchmark::Shutdown();
    return 0;
}
