// Logic-id lists and the walks over a logic address space: reading a list of 10,000 logic ids from binary32 against a
// plain loop that byte-swaps the same bytes into a vector and makes the same ids; the duplicate report over 4,000
// providers without duplicates against sorting their keys; the general compression of 1,000 fragmented blocks with
// 10,000 referring ids.
#include "Alternate.h"

#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;
using Bo_ns::TBinaryFilter32;
using Bo_ns::TBlockFilterVersion;

const TBlockFilterVersion kListVersion(0x01020300, 0x01000000, 0, 0x01000000);

class TListBenchProject : public TPXObject, public IPXProject {
public:
    TListBenchProject() : TPXObject(nullptr, 2, false, 0) { RefreshProject(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 1 ? &LogicIDs : nullptr; }
    IBaseDevice* GetDeviceByID(uint32_t ID) override { return ID == 1 ? Device : nullptr; }
    Bo_ns::TValueRegister LogicIDs;
    IBaseDevice* Device = nullptr;
};

class TListBenchDevice : public TAllocProvider, public IBaseDevice {
public:
    explicit TListBenchDevice(TListBenchProject* Project) : TAllocProvider(Project, 1, 0) { Project->Device = this; }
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

class TListBenchOwner : public TPXObject {
public:
    explicit TListBenchOwner(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {}
};

std::unique_ptr<TConstants> ListBenchTable() {
    const std::string_view Text = TConstants::GetBuiltInText();
    return std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
}

using TLogicList = Bo_ns::TBVIVector<TLogicID>;

// Reading 10,000 ids from binary32, against byte-swapping the list's bytes into a vector and making
// the same ids.
void BM_ReadLogicList(benchmark::State& State) {
    TListBenchProject Project;
    TListBenchOwner Owner(&Project);
    TLogicList Source(&Owner, &Project.LogicIDs, 2, u"LogicSrcID");
    for (uint32_t Index = 0; Index < 10000; ++Index)
        static_cast<Bo_ns::THexNum<unsigned int>&>(*static_cast<TLogicID*>(Source.AddNew(Bo_ns::InvalidIndex)))
            .SetValue(0x01000000 | (Index + 1));
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, Bo_ns::bffKeepWriteTime, &kListVersion);
        Filter.Write(u"L", &Source);
    }
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    const size_t Tail = Bytes.size() - 4 * 10000;
    TLogicList Target(&Owner, &Project.LogicIDs, 2, u"LogicSrcID");
    BenchAlternate::Run(
        State, "read 10,000 ids",
        [&] {
            Stream.SetPosition(0);
            TBinaryFilter32 Filter(&Stream, 0, &kListVersion);
            Filter.Read(u"L", &Target, true);
            benchmark::DoNotOptimize(Target.Size());
        },
        [&] {
            std::vector<uint32_t> Values(10000);
            for (size_t Index = 0; Index < Values.size(); ++Index) {
                const uint8_t* At = Bytes.data() + Tail + 4 * Index;
                Values[Index] = uint32_t{At[0]} << 24 | uint32_t{At[1]} << 16 | uint32_t{At[2]} << 8 | At[3];
            }
            std::deque<TLogicID> Made;
            for (uint32_t Value : Values) {
                Made.emplace_back(&Target, &Project.LogicIDs, UnicodeString(), 0);
                static_cast<Bo_ns::THexNum<unsigned int>&>(Made.back()).SetValue(Value);
            }
            benchmark::DoNotOptimize(Made.size());
        });
}

// The duplicate report over 4,000 providers without duplicates, against sorting their keys.
void BM_ListDoubleLogics(benchmark::State& State) {
    const auto Table = ListBenchTable();
    SetConstantsTable(Table.get());
    {
        TListBenchProject Project;
        auto* Device = new TListBenchDevice(&Project);
        auto* Owner = new TListBenchOwner(Device);
        std::vector<std::unique_ptr<TLogicProviderID>> Providers;
        std::vector<uint32_t> Keys;
        // 1 or 2 addresses each: all of them below 0x2000, where the free-run search places blocks.
        for (size_t Index = 0; Index < 4000; ++Index) {
            Providers.push_back(
                std::make_unique<TLogicProviderID>(Owner, 6, static_cast<uint16_t>(1 + Index % 2), 1, Device));
            Keys.push_back(Providers.back()->GetLogicID());
        }
        std::reverse(Keys.begin(), Keys.end());
        TLogicProviderIDs* Registry = Device->GetLogicProviderIDs();
        BenchAlternate::Run(
            State, "duplicates of 4,000",
            [&] {
                if (Registry->ListDoubleLogics(false, u"/nonexistent/never-written.txt") != 0)
                    State.SkipWithError("duplicates found");
            },
            [&] {
                std::vector<uint32_t> Sorted = Keys;
                std::sort(Sorted.begin(), Sorted.end());
                benchmark::DoNotOptimize(std::adjacent_find(Sorted.begin(), Sorted.end()) != Sorted.end());
            });
        Providers.clear();
        delete Device;
    }
    SetConstantsTable(nullptr);
}

// The general compression of 1,000 blocks with gaps between them and 10,000 ids referring to them.
void BM_CompressLogicIDs(benchmark::State& State) {
    const auto Table = ListBenchTable();
    SetConstantsTable(Table.get());
    double Total = 0;
    int Rounds = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TListBenchProject Project;
        auto* Device = new TListBenchDevice(&Project);
        auto* Owner = new TListBenchOwner(Device);
        std::vector<std::unique_ptr<TLogicProviderID>> Providers;
        for (size_t Index = 0; Index < 1000; ++Index) {
            Providers.push_back(std::make_unique<TLogicProviderID>(Owner, 6, 4, 1, Device));
            Providers.back()->SetBase(static_cast<uint16_t>(1 + Index * 8), false, false);
        }
        std::vector<std::unique_ptr<TLogicID>> IDs;
        for (size_t Index = 0; Index < 10000; ++Index) {
            IDs.push_back(std::make_unique<TLogicID>(Owner, &Project.LogicIDs, UnicodeString(), 0));
            static_cast<Bo_ns::THexNum<unsigned int>&>(*IDs.back())
                .SetValue(0x01000000 | static_cast<uint32_t>(1 + (Index % 1000) * 8 + Index % 4));
        }
        State.ResumeTiming();
        const double Seconds = BenchAlternate::Seconds(
            [&] { benchmark::DoNotOptimize(Device->GetLogicAllocIDs()->CompressLogicIDs(0xFFFF, 1)); });
        State.PauseTiming();
        Total += Seconds;
        ++Rounds;
        IDs.clear();
        Providers.clear();
        delete Device;
        State.ResumeTiming();
    }
    SetConstantsTable(nullptr);
    if (Rounds > 0)
        std::printf("compression of 1,000 fragmented blocks with 10,000 ids: %.1f ms\n", 1000 * Total / Rounds);
}

} // namespace

BENCHMARK(BM_ReadLogicList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDoubleLogics)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressLogicIDs)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Ratios, alternated in the same iterations (read: target 1.5x; duplicates: 5x)");
    benchmark::Shutdown();
    return 0;
}
