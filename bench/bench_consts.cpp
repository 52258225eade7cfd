// The constants table and the id providers of the project: GetConst with a controller section against an
// unordered_map lookup of the prepared key (with the heap allocations per lookup), the 119 value-list loads of the
// global id provider against making the same providers directly, and the check whether 133 blocks of 30 logic
// addresses still fit beside 100 allocated blocks.
#include "Platform/Format.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/GlobalIDProvider.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
std::atomic<uint64_t> Allocations{0};
} // namespace

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* Block = std::malloc(Size == 0 ? 1 : Size))
        return Block;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* Block) noexcept {
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    std::free(Block);
}
#pragma GCC diagnostic pop

namespace {

using namespace Pxd_ns;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point From, Clock::time_point To) {
    return std::chrono::duration<double>(To - From).count();
}

std::unique_ptr<TConstants> BuiltInTable() {
    const std::string_view Text = TConstants::GetBuiltInText();
    return std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
}

// A device of controller 501.
class TBenchDevice : public TPXObject, public IBaseDevice {
public:
    TBenchDevice() : TPXObject(nullptr, 1, false, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint32_t GetControllerType() override { return 501; }
};

void BM_ConstantsGetConst(benchmark::State& State) {
    constexpr int Calls = 1000000;
    const auto Table = BuiltInTable();
    TBenchDevice Device;
    auto* Object = new TPXObject(&Device, 2, false, 0);
    std::unordered_map<std::u16string, uint32_t> Map;
    for (const char16_t* Key : {u"MAX_FADERS", u"MAX_USERS", u"MAX_BUSES", u"MAX_MIXERS", u"MAX_SCRIPTS"})
        Map.emplace(Key, Table->GetConst(Key, Object));
    const std::u16string Prepared = u"MAX_FADERS";
    double Ours = 0, Theirs = 0;
    uint64_t OwnAllocations = 0;
    for (auto _ : State) {
        const uint64_t Before = Allocations.load();
        const auto T0 = Clock::now();
        uint64_t Sum = 0;
        for (int I = 0; I < Calls; ++I)
            Sum += Table->GetConst(u"RESOURCE.MAX_FADERS", Object);
        benchmark::DoNotOptimize(Sum);
        const auto T1 = Clock::now();
        OwnAllocations += Allocations.load() - Before;
        uint64_t BaseSum = 0;
        for (int I = 0; I < Calls; ++I) {
            const auto Found = Map.find(Prepared);
            BaseSum += Found != Map.end() ? Found->second : 0;
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(BaseSum);
        const auto T2 = Clock::now();
        if (Sum != BaseSum || Sum != uint64_t{24} * Calls) {
            State.SkipWithError("GetConst answered another value");
            break;
        }
        Ours += Seconds(T0, T1);
        Theirs += Seconds(T1, T2);
    }
    State.counters["ratio_to_map"] = Theirs > 0 ? Ours / Theirs : 0;
    State.counters["allocations_per_call"] =
        static_cast<double>(OwnAllocations) / (static_cast<double>(State.iterations()) * Calls);
}

// A project with an item register and nothing else.
class TBenchProject : public TPXObject, public IPXProject {
public:
    TBenchProject() : TPXObject(nullptr, 2, false, 0) { RefreshProject(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return &Register; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    Bo_ns::TItemRegister Register{nullptr, 1};
};

// Every value list holds 20 entries.
class TBenchDB : public IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view Name) override { return static_cast<uint32_t>(Name.size()) * 977u + 1; }
    TKindedValue GetDefine(std::u16string_view) override { return {}; }
    TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return nullptr; }
    void AddClient(IHWDBClient*) override {}
    void RemoveClient(IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
    // Answers as a port with a database, without one behind it.
    bool HasDatabase() override { return true; }
    bool GetListItems(std::u16string_view ListName, uint32_t, uint32_t, std::vector<TPXListItem>& Items) override {
        auto Found = Lists.find(std::u16string(ListName));
        if (Found == Lists.end()) {
            std::vector<TPXListItem> Made;
            for (int32_t ID = 0; ID < 20; ++ID)
                Made.push_back({ID, UnicodeString(ListName) + Platform::Format(u" %d", ID)});
            Found = Lists.emplace(std::u16string(ListName), std::move(Made)).first;
        }
        Items = Found->second;
        return true;
    }
    // The database's lists, made at the first request.
    std::unordered_map<std::u16string, std::vector<TPXListItem>> Lists;
};

void BM_ValueListLoads(benchmark::State& State) {
    static const bool DataCore = [] {
        Bo_ns::InitVAQData();
        return true;
    }();
    (void)DataCore;
    RegisterProjectClasses();
    TBenchDB DB;
    SetHWDBPort(&DB);
    TBenchProject Project;
    struct TMade {
        uint32_t Key;
        const Bo_ns::TObjectIDSchema* Schema;
        std::vector<std::pair<uint32_t, UnicodeString>> Entries;
    };
    std::vector<TMade> Same;
    double Ours = 0, Theirs = 0;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        auto Global = std::make_unique<TGlobalIDProvider>(&Project);
        const auto T1 = Clock::now();
        State.PauseTiming();
        if (Same.empty()) {
            for (uint32_t Key = 0; Key < 256; ++Key)
                if (TPXObjectVec* Vector = Global->GetProviderVector(Key)) {
                    TMade Made{Key, nullptr, {}};
                    for (uint32_t Index = 0; Index < Vector->Size(); ++Index) {
                        auto* Provider = dynamic_cast<TPXIDProvider*>(Vector->GetByIndex(Index));
                        Made.Schema = Provider->GetItemIDProvider()->GetSchema();
                        Made.Entries.emplace_back(Provider->GetID(), Provider->GetLabel());
                    }
                    Same.push_back(std::move(Made));
                }
        }
        Global.reset();
        State.ResumeTiming();
        const auto B0 = Clock::now();
        std::vector<std::unique_ptr<TPXObjectVec>> Vectors;
        for (const TMade& Made : Same) {
            auto Vector = std::make_unique<TPXObjectVec>(&ClassID_TPXIDProvider, nullptr, Made.Key, u"Vector", 0);
            for (const auto& [ID, Label] : Made.Entries)
                Vector->InsertElem(Bo_ns::InvalidIndex,
                                   new TPXIDProvider(Vector.get(), ID, Made.Schema, nullptr, Label), false);
            Vectors.push_back(std::move(Vector));
        }
        const auto B1 = Clock::now();
        State.PauseTiming();
        Vectors.clear();
        State.ResumeTiming();
        Ours += Seconds(T0, T1);
        Theirs += Seconds(B0, B1);
    }
    SetHWDBPort(nullptr);
    UnregisterProjectClasses();
    State.counters["ratio_to_direct"] = Theirs > 0 ? Ours / Theirs : 0;
}

// 100 blocks of 5 addresses, every 10 addresses from 1.
class TBenchBlock : public ILogicProviderID {
public:
    explicit TBenchBlock(uint16_t Base) : Base(Base) {}
    IPXObject* GetOwner() override { return nullptr; }
    UnicodeString GetProviderText() override { return {}; }
    uint16_t GetLogicBase() override { return Base; }
    uint16_t GetLogicCount() override { return 5; }
    uint16_t Base;
};

void BM_CanAllocLogicProviderIDs(benchmark::State& State) {
    const auto Table = BuiltInTable();
    SetConstantsTable(Table.get());
    TBenchProject Project;
    TAllocProvider Provider(&Project, 0, 0);
    std::vector<std::unique_ptr<TBenchBlock>> Blocks;
    for (uint16_t Index = 0; Index < 100; ++Index) {
        Blocks.push_back(std::make_unique<TBenchBlock>(static_cast<uint16_t>(1 + Index * 10)));
        Provider.GetLogicAllocIDs()->RegisterAlloc(Blocks.back().get());
    }
    bool Answer = false;
    for (auto _ : State) {
        Answer = Provider.CanAllocLogicProviderIDs(30, 133);
        benchmark::DoNotOptimize(Answer);
    }
    State.counters["answer"] = Answer ? 1 : 0;
    Provider.GetLogicAllocIDs()->clear();
    SetConstantsTable(nullptr);
}

BENCHMARK(BM_ConstantsGetConst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueListLoads)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CanAllocLogicProviderIDs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
