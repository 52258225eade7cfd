// The pot-id address space against its logic twin: filling a device's space with 128 providers of 1 to 4 addresses
// (pot against logic, and 10 devices against one), and 100,000 lookups by address among them (against the logic
// lookup and against std::lower_bound on a sorted vector of the same addresses).
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;
using Clock = std::chrono::steady_clock;

constexpr size_t ProvidersPerDevice = 128;
constexpr int Rounds = 200;

double Seconds(Clock::time_point From, Clock::time_point To) {
    return std::chrono::duration<double>(To - From).count();
}

class TBenchProject : public TPXObject, public IPXProject {
public:
    TBenchProject() : TPXObject(nullptr, 2, false, 0) {
        RefreshProject();
        Alloc = std::make_unique<TAllocProvider>(this, 0, 0);
    }
    ~TBenchProject() override { Alloc.reset(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXO() override { return this; }
    IAllocProvider* GetAllocProvider() override { return Alloc.get(); }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    std::unique_ptr<TAllocProvider> Alloc;
};

class TBenchDevice : public TAllocProvider, public IBaseDevice {
public:
    TBenchDevice(TBenchProject* Project, uint32_t ID) : TAllocProvider(Project, ID, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
};

class TBenchOwner : public TPXObject {
public:
    explicit TBenchOwner(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {}
};

std::unique_ptr<TConstants> BuiltInTable() {
    const std::string_view Text = TConstants::GetBuiltInText();
    return std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
}

// Fills the spaces of Devices devices with 128 providers each (counts 1 to 4, registered), then frees them.
template <class TProvider>
double FillSeconds(size_t Devices) {
    TBenchProject Project;
    std::vector<TBenchDevice*> Spaces;
    std::vector<TBenchOwner*> Owners;
    for (size_t Index = 0; Index < Devices; ++Index) {
        Spaces.push_back(new TBenchDevice(&Project, static_cast<uint32_t>(Index + 1)));
        Owners.push_back(new TBenchOwner(Spaces.back()));
    }
    std::vector<std::unique_ptr<TProvider>> Providers;
    Providers.reserve(Devices * ProvidersPerDevice);
    const auto Start = Clock::now();
    for (size_t Index = 0; Index < Devices; ++Index)
        for (size_t Made = 0; Made < ProvidersPerDevice; ++Made)
            Providers.push_back(std::make_unique<TProvider>(Owners[Index], 3, static_cast<uint16_t>(1 + Made % 4),
                                                            uint8_t{1}, Spaces[Index]));
    const auto End = Clock::now();
    Providers.clear();
    for (TBenchDevice* Device : Spaces)
        delete Device;
    return Seconds(Start, End);
}

void BM_PotFill(benchmark::State& State) {
    const auto Table = BuiltInTable();
    SetConstantsTable(Table.get());
    // Alternated in one run; the fastest round of each counts, so that a busy machine's pauses do not.
    double Pot = 1e9;
    double Logic = 1e9;
    double Ten = 1e9;
    for (auto _ : State)
        for (int Round = 0; Round < Rounds; ++Round) {
            Pot = std::min(Pot, FillSeconds<TPotProviderID>(1));
            Logic = std::min(Logic, FillSeconds<TLogicProviderID>(1));
            Ten = std::min(Ten, FillSeconds<TPotProviderID>(10));
        }
    SetConstantsTable(nullptr);
    const double PotToLogic = Logic > 0 ? Pot / Logic : 0;
    const double TenToOne = Pot > 0 ? Ten / Pot : 0;
    State.counters["ratio_pot_to_logic"] = PotToLogic;
    State.counters["ratio_10_devices"] = TenToOne;
    std::printf("pot fill: 128 providers take %.2fx their logic twin (target: within 1.2x)\n", PotToLogic);
    std::printf("pot fill: 10 devices take %.2fx one (target: within 11x)\n", TenToOne);
}

// 100,000 lookups among 128 providers: the pot registry against the logic registry at the same addresses, and
// against std::lower_bound on the sorted addresses.
void BM_GetPPIDByAddr(benchmark::State& State) {
    const auto Table = BuiltInTable();
    SetConstantsTable(Table.get());
    TBenchProject Project;
    auto* Device = new TBenchDevice(&Project, 1);
    auto* Owner = new TBenchOwner(Device);
    std::vector<std::unique_ptr<TPotProviderID>> Pots;
    std::vector<std::unique_ptr<TLogicProviderID>> Logics;
    std::vector<uint16_t> Addresses;
    for (size_t Index = 0; Index < ProvidersPerDevice; ++Index) {
        const auto Count = static_cast<uint16_t>(1 + Index % 4);
        Pots.push_back(std::make_unique<TPotProviderID>(Owner, 3, Count, true, Device));
        Logics.push_back(std::make_unique<TLogicProviderID>(Owner, 6, Count, 1, Device));
        Addresses.push_back(Pots.back()->GetPotAddr());
    }
    std::sort(Addresses.begin(), Addresses.end());
    std::vector<uint16_t> Queries;
    for (size_t Index = 0; Index < 100000; ++Index)
        Queries.push_back(Addresses[(Index * 7919) % Addresses.size()]);
    TPotProviderIDs* PotRegistry = Device->GetPotProviderIDs();
    TLogicProviderIDs* LogicRegistry = Device->GetLogicProviderIDs();
    double Pot = 0;
    double Logic = 0;
    double Bound = 0;
    size_t Found = 0;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        for (uint16_t Address : Queries)
            Found += PotRegistry->GetPPIDByAddr(Address) != nullptr ? 1 : 0;
        const auto T1 = Clock::now();
        for (uint16_t Address : Queries)
            Found += LogicRegistry->GetLPIDByAddr(Address) != nullptr ? 1 : 0;
        const auto T2 = Clock::now();
        for (uint16_t Address : Queries)
            Found += std::lower_bound(Addresses.begin(), Addresses.end(), Address) != Addresses.end() ? 1 : 0;
        const auto T3 = Clock::now();
        Pot += Seconds(T0, T1);
        Logic += Seconds(T1, T2);
        Bound += Seconds(T2, T3);
    }
    benchmark::DoNotOptimize(Found);
    Pots.clear();
    Logics.clear();
    delete Device;
    SetConstantsTable(nullptr);
    const double ToLogic = Logic > 0 ? Pot / Logic : 0;
    const double ToBound = Bound > 0 ? Pot / Bound : 0;
    State.counters["ratio_to_logic"] = ToLogic;
    State.counters["ratio_to_lower_bound"] = ToBound;
    std::printf("GetPPIDByAddr among 128 providers: %.2fx GetLPIDByAddr (target: within 1x)\n", ToLogic);
    std::printf("GetPPIDByAddr among 128 providers: %.2fx std::lower_bound\n", ToBound);
}

BENCHMARK(BM_PotFill)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GetPPIDByAddr)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
