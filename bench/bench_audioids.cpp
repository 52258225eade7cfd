// Audio ids: renumbering after format changes against one walk of the register per provider, cached channel ids
// against an array read under a shared lock, and reattaching the ids of a loaded project on 1, 2 and 8 workers.
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQUtil/VAQSync.h"

#include <benchmark/benchmark.h>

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

// A device with 100 stereo providers and 50,000 references to their channels.
struct TScene {
    TScene() {
        Device = std::make_unique<TBenchDevice>(&Project);
        std::vector<TAudioIDCreationInfo> Infos(kProviders, TAudioIDCreationInfo(2, 1, 2, false));
        Device->Signals->Providers->CreateProviders(Infos.data(), kProviders, Device.get());
        IDs.reserve(kIDs);
        for (size_t Index = 0; Index < kIDs; ++Index) {
            TAudioIDProvider* Provider = Device->Signals->Providers->GetProviderAt(Index % kProviders);
            IDs.push_back(std::make_unique<TAudioID>(&Project, Provider->GetAudioID(Index % 2)->GetValue()));
            IDs.back()->SetPreferredSubChannel(255);
        }
    }
    ~TScene() {
        IDs.clear();
        Device.reset();
    }
    TAudioIDProvider* Provider(uint32_t Index) { return Device->Signals->Providers->GetProviderAt(Index); }
    TBenchProject Project;
    std::unique_ptr<TBenchDevice> Device;
    std::vector<std::unique_ptr<TAudioID>> IDs;
};

// One walk of the value register per provider, testing "same source" against its channel 0.
size_t SameSourceWalks(TScene& Scene) {
    size_t Found = 0;
    for (uint32_t Index = 0; Index < kProviders; ++Index) {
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
    for (uint32_t Index = 0; Index < kProviders; ++Index)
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

double ReattachOn(TScene& Scene, size_t Workers) {
    auto T0 = std::chrono::steady_clock::now();
    std::vector<std::thread> Threads;
    const size_t Chunk = kIDs / Workers + 1;
    for (size_t Worker = 0; Worker < Workers; ++Worker)
        Threads.emplace_back([&Scene, Worker, Chunk] {
            for (size_t Index = Worker * Chunk; Index < std::min(kIDs, (Worker + 1) * Chunk); ++Index)
                Scene.IDs[Index]->Reattach(nullptr, 0);
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
}

void BM_ReattachWorkers(benchmark::State& State) {
    TScene Scene;
    double One = 0, Two = 0, Eight = 0;
    for (auto _ : State) {
        One += ReattachOn(Scene, 1);
        Two += ReattachOn(Scene, 2);
        Eight += ReattachOn(Scene, 8);
    }
    State.counters["speedup2"] = One / Two;
    State.counters["speedup8"] = One / Eight;
    std::printf("reattach %zu ids: 2 workers %.2fx, 8 workers %.2fx faster than 1 (%u hardware threads)\n", kIDs,
                One / Two, One / Eight, std::thread::hardware_concurrency());
}

BENCHMARK(BM_RenumberVsWalks)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedIDVsLockedArray)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReattachWorkers)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
