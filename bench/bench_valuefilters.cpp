// Value filters and converters: the colour-code filter's check of 10,000 candidates against its cached list, as a
// ratio to looking the same ids up in an unordered_set, with the first (loading) call reported on its own; and the
// converters of older data on a current stream against the plain converters, per value.
#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using namespace Pxd_ns;
using namespace Bo_ns;

constexpr uint32_t kCandidates = 10000;

class TBenchKey : public TPXObject, public IKey {
public:
    TBenchKey() : TPXObject(nullptr, 2, false, 0) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return UnicodeString(); }
};

class TBenchHWDB : public IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view) override { return 0; }
    TKindedValue GetDefine(std::u16string_view) override { return {}; }
    TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return nullptr; }
    void AddClient(IHWDBClient*) override {}
    void RemoveClient(IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
    bool GetKeyTerms(std::u16string_view, std::vector<uint32_t>& IDs) override {
        for (uint32_t I = 0; I < 64; ++I)
            IDs.push_back(I * 3);
        return true;
    }
};

// The machine's load over the last minute, printed beside each ratio: the ratios are taken on a busy machine too.
double LoadAverage() {
    double Load = -1;
    if (std::FILE* File = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(File, "%lf", &Load) != 1)
            Load = -1;
        std::fclose(File);
    }
    return Load;
}

const TObjectIDSchema& Schema() {
    static const TObjectIDSchema S(u"Color", 800, 0, 0xFFFF, 0xFFFF, u"(None)", 0, 0, &WordIDConverter(), nullptr);
    return S;
}

void BM_ColorCodeFilter(benchmark::State& State) {
    TBenchHWDB DB;
    SetHWDBPort(&DB);
    TBenchKey Key;
    std::vector<std::unique_ptr<idregtest::TFakeProvider>> Candidates;
    for (uint32_t I = 0; I < kCandidates; ++I)
        Candidates.push_back(std::make_unique<idregtest::TFakeProvider>(&Schema(), I % 256));
    std::unordered_set<uint32_t> Set;
    for (uint32_t I = 0; I < 64; ++I)
        Set.insert(I * 3);
    ColorCodeFilter().Reset();
    auto First0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ColorCodeFilter().Accept(&Key, Candidates[0].get(), &Schema(), nullptr));
    const double FirstNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - First0).count();
    double Ours = 0, Theirs = 0;
    for (auto _ : State) {
        auto T0 = std::chrono::steady_clock::now();
        uint32_t Count = 0;
        for (auto& C : Candidates)
            Count += ColorCodeFilter().Accept(&Key, C.get(), &Schema(), nullptr);
        auto T1 = std::chrono::steady_clock::now();
        uint32_t Expected = 0;
        for (auto& C : Candidates)
            Expected += Set.count(C->GetID()) != 0;
        auto T2 = std::chrono::steady_clock::now();
        if (Count != Expected)
            State.SkipWithError("the filter answered other ids than the set");
        Ours += std::chrono::duration<double>(T1 - T0).count();
        Theirs += std::chrono::duration<double>(T2 - T1).count();
    }
    State.counters["ratio_to_set"] = Theirs > 0 ? Ours / Theirs : 0;
    State.counters["first_call_ns"] = FirstNs;
    State.counters["load_1min"] = LoadAverage();
    ColorCodeFilter().Reset();
    SetHWDBPort(nullptr);
}
BENCHMARK(BM_ColorCodeFilter)->Unit(benchmark::kMicrosecond);

// Width and value of 100,000 values of a current stream: converters of older data against plain ones.
void BM_ConvertersOnCurrentStream(benchmark::State& State) {
    TBlockFilterPass Filter(bfsReading);
    Filter.GetVersion()->FileVersionRead.SetValue(0x09640000);
    TBenchKey Key;
    const IItemIDConverter* Ours[] = {&V8_0_0_SelectorToWord(), &V8_0_0_KeyFunctions(), &V8_0_0_ConvertPotID(),
                                      &ConvertTFTViewGroups()};
    const IItemIDConverter* Plain[] = {&WordIDConverter(), &WordIDConverter(), &UIntIDConverter(), &ByteIDConverter()};
    double OursTime = 0, PlainTime = 0;
    for (auto _ : State) {
        uint64_t A = 0, B = 0;
        auto T0 = std::chrono::steady_clock::now();
        for (uint32_t I = 0; I < 100000; ++I) {
            const IItemIDConverter* C = Ours[I % 4];
            A += C->GetStorageSize(&Filter, &Key) + C->ConvertValue(&Filter, &Key, I);
        }
        auto T1 = std::chrono::steady_clock::now();
        for (uint32_t I = 0; I < 100000; ++I) {
            const IItemIDConverter* C = Plain[I % 4];
            B += C->GetStorageSize(&Filter, &Key) + C->ConvertValue(&Filter, &Key, I);
        }
        auto T2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(A);
        benchmark::DoNotOptimize(B);
        OursTime += std::chrono::duration<double>(T1 - T0).count();
        PlainTime += std::chrono::duration<double>(T2 - T1).count();
    }
    State.counters["ratio_to_plain"] = PlainTime > 0 ? OursTime / PlainTime : 0;
    State.counters["load_1min"] = LoadAverage();
}
BENCHMARK(BM_ConvertersOnCurrentStream)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
