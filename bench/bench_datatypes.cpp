// Named data types: looking every registered name up in the class broker in a hot loop, as a ratio to an
// unordered_map of the same upper-case names, in the registered and in lower case, with the heap allocations
// that the lookups make.
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Project/NamedDataTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
std::atomic<uint64_t> Allocations{0};
} // namespace

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* Memory = std::malloc(Size != 0 ? Size : 1))
        return Memory;
    throw std::bad_alloc();
}
void operator delete(void* Memory) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept {
    std::free(Memory);
}

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

void Lookups(benchmark::State& State, bool LowerCase) {
    TVAQClassBroker Broker;
    RegisterNamedDataTypes(Broker);
    std::unordered_map<std::u16string, const TBaseVAQDataTypeDef*> Map;
    std::vector<UnicodeString> Names;
    std::vector<std::u16string> Upper;
    for (size_t I = 0; I < GetNamedDataTypeCount(); ++I) {
        const UnicodeString Name(GetNamedDataTypeName(I));
        Names.push_back(LowerCase ? Name.LowerCase() : Name);
        Upper.push_back(Name.UpperCase());
        Map.emplace(Upper.back(), Broker.FindClassByName(Name));
    }
    double Ours = 0;
    double Theirs = 0;
    uint64_t OurAllocations = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        const uint64_t A0 = Allocations.load(std::memory_order_relaxed);
        for (const UnicodeString& Name : Names)
            benchmark::DoNotOptimize(Broker.FindClassByName(Name));
        OurAllocations += Allocations.load(std::memory_order_relaxed) - A0;
        const auto T1 = std::chrono::steady_clock::now();
        for (const std::u16string& Name : Upper)
            benchmark::DoNotOptimize(Map.find(Name));
        const auto T2 = std::chrono::steady_clock::now();
        Ours += std::chrono::duration<double>(T1 - T0).count();
        Theirs += std::chrono::duration<double>(T2 - T1).count();
    }
    State.counters["ratio_to_unordered_map"] = Theirs > 0 ? Ours / Theirs : 0;
    State.counters["allocations_per_lookup"] =
        static_cast<double>(OurAllocations) / static_cast<double>(State.iterations() * Names.size());
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * Names.size()));
}

void BM_FindDataType(benchmark::State& State) {
    Lookups(State, false);
}
void BM_FindDataTypeLowerCase(benchmark::State& State) {
    Lookups(State, true);
}

} // namespace

BENCHMARK(BM_FindDataType);
BENCHMARK(BM_FindDataTypeLowerCase);
BENCHMARK_MAIN();
