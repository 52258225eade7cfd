// The logic address space: the load of a project's logic providers (each allocated, then given the base it read,
// shifted by the import) at 2,000 and 20,000 providers, and the lookup of registered providers by address against
// std::lower_bound on a sorted vector of the same addresses. Both on the thread's CPU clock, the two sides of each in
// turn in every round; printed: the median of the rounds' ratios with their spread.
#include "Alternate.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;
class TBenchProject : public TPXObject, public IPXProject {
public:
    TBenchProject() : TPXObject(nullptr, 2, false, 0) { RefreshProject(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 1 ? &LogicIDs : nullptr; }
    Bo_ns::TValueRegister LogicIDs;
};

// A device whose logic space holds up to 65,535 addresses.
class TBenchDevice : public TAllocProvider, public IBaseDevice {
public:
    explicit TBenchDevice(TBenchProject* Project) : TAllocProvider(Project, 1, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint32_t GetMaxLogicProviderIDs() override { return 0xFFFF; }
};

class TBenchOwner : public TPXObject {
public:
    explicit TBenchOwner(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {}
};

std::unique_ptr<TConstants> BuiltInTable() {
    const std::string_view Text = TConstants::GetBuiltInText();
    return std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
}

// The load of one project: Count providers of 1 to 4 addresses, each allocated when it is made and
// then given the base its stored data holds. The stored bases are those of the project that was
// saved: its providers in the same order, one block after the other from address 1. The device's
// import flag is set, as while foreign data is read, so each read base gains 0x2000 and the blocks
// leave the range the free-run search uses: 20,000 providers hold some 50,000 addresses, more than
// the 0x2000 addresses below that range could hold without it. (Bases that would pass 0xFFFF leave
// their providers unallocated.)
double LoadSeconds(size_t Count) {
    TBenchProject Project;
    auto* Device = new TBenchDevice(&Project);
    auto* Owner = new TBenchOwner(Device);
    Device->SetShiftLogicIDsOnRead(true);
    std::vector<std::unique_ptr<TLogicProviderID>> Providers;
    Providers.reserve(Count);
    uint32_t Stored = 1;
    const double Start = BenchAlternate::ThreadSeconds();
    for (size_t Index = 0; Index < Count; ++Index) {
        const auto Size = static_cast<uint16_t>(1 + Index % 4);
        Providers.push_back(std::make_unique<TLogicProviderID>(Owner, 6, Size, 1, Device));
        uint8_t Bytes[2] = {static_cast<uint8_t>(Stored >> 8), static_cast<uint8_t>(Stored & 0xFF)};
        Providers.back()->UnlockIOBuffer(nullptr, false, 0, true, Bytes);
        Stored += Size;
    }
    const double End = BenchAlternate::ThreadSeconds();
    benchmark::DoNotOptimize(Device->GetLogicProviderIDs()->size());
    Providers.clear();
    delete Device;
    return End - Start;
}

void BM_LogicLoad(benchmark::State& State) {
    const auto Table = BuiltInTable();
    SetConstantsTable(Table.get());
    BenchAlternate::TGrowth Growth{"logic load (target: within 15x)", 2000, 20000};
    bool SmallFirst = true;
    for (auto _ : State) {
        // The two sizes in turn in every round: 2,000 and 20,000 providers.
        double Small = 0, Large = 0;
        BenchAlternate::InTurn(
            SmallFirst, [&] { Small = LoadSeconds(2000); }, [&] { Large = LoadSeconds(20000); });
        Growth.Add(Small, Large);
        State.SetIterationTime(Large);
    }
    SetConstantsTable(nullptr);
    BenchAlternate::Keep(Growth);
}

// 100,000 lookups among 2,000 registered providers, against std::lower_bound on the sorted addresses.
void BM_GetLPIDByAddr(benchmark::State& State) {
    const auto Table = BuiltInTable();
    SetConstantsTable(Table.get());
    TBenchProject Project;
    auto* Device = new TBenchDevice(&Project);
    auto* Owner = new TBenchOwner(Device);
    std::vector<std::unique_ptr<TLogicProviderID>> Providers;
    std::vector<uint16_t> Addresses;
    for (size_t Index = 0; Index < 2000; ++Index) {
        Providers.push_back(
            std::make_unique<TLogicProviderID>(Owner, 6, static_cast<uint16_t>(1 + Index % 4), 1, Device));
        Addresses.push_back(Providers.back()->GetAddress());
    }
    std::sort(Addresses.begin(), Addresses.end());
    std::vector<uint16_t> Queries;
    for (size_t Index = 0; Index < 100000; ++Index)
        Queries.push_back(Addresses[(Index * 7919) % Addresses.size()]);
    TLogicProviderIDs* Registry = Device->GetLogicProviderIDs();
    // The two sides run in turn in every round on the thread's CPU clock, the order swapped every
    // round; the ratio is the median of the rounds' ratios.
    BenchAlternate::TPair Pair;
    bool OursFirst = true;
    size_t Found = 0;
    for (auto _ : State) {
        double Ours = 0;
        double Theirs = 0;
        BenchAlternate::InTurn(
            OursFirst,
            [&] {
                Ours = BenchAlternate::Seconds([&] {
                    for (uint16_t Address : Queries)
                        Found += Registry->GetLPIDByAddr(Address) != nullptr ? 1 : 0;
                });
            },
            [&] {
                Theirs = BenchAlternate::Seconds([&] {
                    for (uint16_t Address : Queries)
                        Found +=
                            std::lower_bound(Addresses.begin(), Addresses.end(), Address) != Addresses.end() ? 1 : 0;
                });
            });
        BenchAlternate::Add(Pair, Ours, Theirs);
        State.SetIterationTime(Ours);
    }
    benchmark::DoNotOptimize(Found);
    Providers.clear();
    delete Device;
    SetConstantsTable(nullptr);
    BenchAlternate::Keep("GetLPIDByAddr / lower_bound (target 4x)", Pair);
}

BENCHMARK(BM_LogicLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_GetLPIDByAddr)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintGrowths("logic providers' load, 20,000 against 2,000");
    BenchAlternate::PrintRatios("lookup of 100,000 addresses among 2,000 providers");
    return 0;
}
