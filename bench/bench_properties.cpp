// Named properties read and written through the property manager and an object of 50 properties streamed through a
// filter, each against the direct path.
#include "Platform/Format.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Bo_ns;

// An object with Count held int32 properties "Prop0" ... declared like a class's static ones.
class TBenchObject : public TVAQPropertyManager {
public:
    explicit TBenchObject(int Count) : TVAQPropertyManager(nullptr) {
        std::vector<TVAQPropertyInfoTypesEx> Props;
        Props.reserve(Count);
        for (int Index = 0; Index < Count; ++Index)
            Props.push_back(PropHeld(Platform::Format(u"Prop%d", Index), ttypInt32));
        AddProperties(Props.data(), Props.size(), FixedPropGroup);
    }
};

// A filter that only touches the numbers it is handed, so that the pass itself is measured.
class TSumFilter : public TBlockFilterPass {
public:
    TSumFilter() : TBlockFilterPass(bfsWriting, 0) {}
    int64_t Sum = 0;
    int16_t Read(const char16_t*, IBlockObject*, bool) override { return bfrOK; }
    int16_t Write(const char16_t*, IBlockObject*) override { return bfrOK; }
    int16_t DoIO(const char16_t*, IBlockValue&, const void*) override { return bfrOK; }
    int16_t DoIO(const char16_t*, uint8_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, uint16_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, uint32_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, int8_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, char16_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, int16_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, int32_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, int64_t& V) override { return Add(V); }
    int16_t DoIO(const char16_t*, double& V) override { return Add(static_cast<int64_t>(V)); }
    int16_t DoIO(const char16_t*, bool& V) override { return Add(V); }

private:
    template <class T>
    int16_t Add(T V) {
        Sum += static_cast<int64_t>(V);
        return bfrOK;
    }
};

// Baseline: the value read straight from a property the caller already holds.
void BM_ReadHeldProperty(benchmark::State& State) {
    TBenchObject Object(static_cast<int>(State.range(0)));
    const TVAQPropertyRef Ref = Object.FindProperty(Platform::Format(u"Prop%d", int(State.range(0) - 1)));
    for (auto _ : State) {
        TVAQPropertyData Value;
        Ref->GetValue(Value);
        benchmark::DoNotOptimize(Value.AsInt32());
    }
}
BENCHMARK(BM_ReadHeldProperty)->Arg(50);

// The last declared property by name: the worst case for a walk of the list.
void BM_ReadByName(benchmark::State& State) {
    TBenchObject Object(static_cast<int>(State.range(0)));
    const UnicodeString Name = Platform::Format(u"PROP%d", int(State.range(0) - 1));
    for (auto _ : State)
        benchmark::DoNotOptimize(Object.GetPropValue<int32_t>(Name));
}
BENCHMARK(BM_ReadByName)->Arg(8)->Arg(50)->Arg(1000);

void BM_WriteByName(benchmark::State& State) {
    TBenchObject Object(static_cast<int>(State.range(0)));
    const UnicodeString Name = Platform::Format(u"prop%d", int(State.range(0) - 1));
    int32_t Value = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Object.SetPropValue(Name, ++Value));
}
BENCHMARK(BM_WriteByName)->Arg(8)->Arg(50)->Arg(1000);

// Baseline: the same 50 numbers handed to the filter from a plain array.
void BM_StreamArrayBaseline(benchmark::State& State) {
    std::vector<int32_t> Values(50, 20);
    TSumFilter Filter;
    for (auto _ : State) {
        for (int32_t& Value : Values)
            Filter.DoIO(u"Prop", Value);
        benchmark::DoNotOptimize(Filter.Sum);
    }
}
BENCHMARK(BM_StreamArrayBaseline);

void BM_StreamObject50(benchmark::State& State) {
    TBenchObject Object(50);
    TSumFilter Filter;
    const bool Ordered = State.range(0) != 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Object.IOProperties(&Filter, -1, Ordered));
}
BENCHMARK(BM_StreamObject50)->ArgName("ordered")->Arg(1)->Arg(0);

} // namespace

int main(int argc, char** argv) {
    Bo_ns::InitPropertyInfo();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bo_ns::DeinitPropertyInfo();
    return 0;
}
