// Interfaces and strings of the hardware database: CanConnect (called on the record and through the interface) against
// one unordered_map lookup of a relation key hash, a type through a bound rule against a virtual call, and a
// string-list look-up against an unordered_map find with hashing.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWStringList.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace Hwinfo_ns;
using Clock = std::chrono::steady_clock;

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        RegisterHWInterfaceRules();
        return true;
    }();
    (void)Started;
}

// The machine's one-minute load average, printed beside each ratio: the figures are only
// comparable on a quiet machine.
double Load1() {
    double Load[1] = {0};
    return getloadavg(Load, 1) == 1 ? Load[0] : -1;
}

constexpr int Rounds = 1000;

// Times F and G over the rounds of each iteration; "ratio" is F's time over G's.
template <class F, class G>
void Compare(benchmark::State& State, F&& Measured, G&& Baseline) {
    double MeasuredSeconds = 0;
    double BaselineSeconds = 0;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        for (int I = 0; I < Rounds; ++I)
            Measured(I);
        const auto T1 = Clock::now();
        State.PauseTiming();
        const auto B0 = Clock::now();
        for (int I = 0; I < Rounds; ++I)
            Baseline(I);
        const auto B1 = Clock::now();
        State.ResumeTiming();
        MeasuredSeconds += std::chrono::duration<double>(T1 - T0).count();
        BaselineSeconds += std::chrono::duration<double>(B1 - B0).count();
    }
    State.counters["ratio"] = BaselineSeconds > 0 ? MeasuredSeconds / BaselineSeconds : 0;
    // Both sides' times per call, so a process whose one side alone moved can be told apart.
    const double Calls = static_cast<double>(State.iterations()) * Rounds;
    State.counters["measured_ns"] = Calls > 0 ? MeasuredSeconds * 1e9 / Calls : 0;
    State.counters["baseline_ns"] = Calls > 0 ? BaselineSeconds * 1e9 / Calls : 0;
    State.counters["load1"] = Load1();
}

struct TRulesSet {
    THWInfoRoot Root{nullptr};
    THWInterface* A = nullptr;
    THWInterface* B = nullptr;
    THWInterface* Cage = nullptr;
    THWPartInfo* Part = nullptr;

    TRulesSet() {
        for (int K = 0; K < 200; ++K)
            Root.GetRelations()->AddTerms(Platform::Format(u"TYPE%d", K), u"", u"X, Y, Z");
        Root.GetRelations()->AddTerms(u"PORTTYPEA", u"", u"OTHER, PORTTYPEB");
        Part = dynamic_cast<THWPartInfo*>(Root.GetParts()->Add(Bo_ns::InvalidIndex));
        Part->SetID(1, Bo_ns::sidNotify);
        THWFctBlock* Block = Part->GetDefaultFctBlock(0);
        auto Add = [&](uint32_t ID, const char16_t* Type) {
            auto* Port = dynamic_cast<THWInterface*>(Block->GetContainer(hfcInterface)->Add(Bo_ns::InvalidIndex));
            Port->SetID(ID, Bo_ns::sidNotify);
            Port->SetIFType(Type);
            return Port;
        };
        A = Add(1, u"PORTTYPEA");
        B = Add(2, u"PORTTYPEB");
        Cage = Add(3, u"CAGEDOWN");
        Cage->AddParam(3);
        Cage->AddParam(33);
    }
};

// The baseline of the connection checks: 200 key terms and the checked type's in a plain map.
struct TKeyTermMap {
    TKeyTermMap() {
        for (int K = 0; K < 200; ++K)
            Map[HWRelationKeyHash(Platform::Format(u"TYPE%d", K))] = {u"X", u"Y", u"Z"};
        Map[Hash] = {u"OTHER", u"PORTTYPEB"};
    }
    const uint32_t Hash = HWRelationKeyHash(u"PORTTYPEA");
    std::unordered_map<uint32_t, std::vector<std::u16string>> Map;
};

void BM_CanConnectAgainstMapLookup(benchmark::State& State) {
    Start();
    TRulesSet Set;
    const TKeyTermMap Terms;
    const auto& Map = Terms.Map;
    const uint32_t Hash = Terms.Hash;
    Compare(
        State, [&](int) { benchmark::DoNotOptimize(Set.A->CanConnect(Set.B, nullptr, nullptr)); },
        [&](int) { benchmark::DoNotOptimize(Map.find(Hash)); });
}
BENCHMARK(BM_CanConnectAgainstMapLookup);

// The same check called through the interface, as the fitter and the I/O units ask it: one
// virtual call more than the call on the record above.
void BM_CanConnectThroughInterfaceAgainstMapLookup(benchmark::State& State) {
    Start();
    TRulesSet Set;
    const TKeyTermMap Terms;
    const auto& Map = Terms.Map;
    const uint32_t Hash = Terms.Hash;
    IHWInterface* A = Set.A;
    IHWInterface* B = Set.B;
    benchmark::DoNotOptimize(A);
    benchmark::DoNotOptimize(B);
    Compare(
        State, [&](int) { benchmark::DoNotOptimize(A->CanConnect(B, nullptr, nullptr)); },
        [&](int) { benchmark::DoNotOptimize(Map.find(Hash)); });
}
BENCHMARK(BM_CanConnectThroughInterfaceAgainstMapLookup);

class IConstantType {
public:
    virtual ~IConstantType() = default;
    virtual UnicodeString GetType() = 0;
};
class TConstantType : public IConstantType {
public:
    UnicodeString GetType() override { return u"CAGEDOWN"; }
};

void BM_RuleTypeAgainstVirtualCall(benchmark::State& State) {
    Start();
    TRulesSet Set;
    std::unique_ptr<IConstantType> Constant = std::make_unique<TConstantType>();
    IConstantType* Virtual = Constant.get();
    benchmark::DoNotOptimize(Virtual);
    Compare(
        State, [&](int) { benchmark::DoNotOptimize(Set.Cage->GetIFType(Set.Part, nullptr)); },
        [&](int) { benchmark::DoNotOptimize(Virtual->GetType()); });
}
BENCHMARK(BM_RuleTypeAgainstVirtualCall);

void BM_GetStringAgainstMapFind(benchmark::State& State) {
    Start();
    THWStringList List(nullptr);
    std::unordered_map<uint32_t, UnicodeString> Map;
    std::vector<UnicodeString> Keys;
    for (int K = 0; K < 500; ++K) {
        const UnicodeString Key = Platform::Format(u"$Label_%d", K);
        List.SetString(Key, Platform::Format(u"Text %d", K));
        Map[HWStringHash(Key)] = Platform::Format(u"Text %d", K);
        Keys.push_back(Key);
    }
    Compare(
        State, [&](int I) { benchmark::DoNotOptimize(List.GetString(Keys[I % 500])); },
        [&](int I) {
            auto It = Map.find(HWStringHash(Keys[I % 500]));
            UnicodeString Text = It != Map.end() ? It->second : Keys[I % 500];
            benchmark::DoNotOptimize(Text);
        });
}
BENCHMARK(BM_GetStringAgainstMapFind);

} // namespace

BENCHMARK_MAIN();
