// A tree of one million block objects in vectors: building it and looking each object up by ID, per object, against
// nested ordered maps of the same IDs.
#include "VAQData/Containers/BOSortedVector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace {

using Bo_ns::IBlockObject;
using Bo_ns::InvalidIndex;

constexpr uint32_t kGroups = 1000;
constexpr uint32_t kPerGroup = 1000;
constexpr int64_t kObjects = int64_t{kGroups} * kPerGroup;

class TBenchElem : public Bo_ns::TBlockObject {
public:
    TBenchElem(IBlockObject* parent, uint32_t id) : TBlockObject(parent, id, false, 0) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return Bo_ns::bfrOK; }
};

using TElemVector = Bo_ns::TBOVector<TBenchElem>;
using TGroupVector = Bo_ns::TBOVector<TElemVector>;

// Groups with IDs 1..kGroups, each with elements of IDs 1..kPerGroup.
std::unique_ptr<TGroupVector> BuildTree() {
    auto root = std::make_unique<TGroupVector>(nullptr, 0, u"Groups");
    for (uint32_t g = 1; g <= kGroups; ++g) {
        auto* group = new TElemVector(root.get(), g, u"Items");
        root->InsertElem(InvalidIndex, group, false);
        for (uint32_t e = 1; e <= kPerGroup; ++e)
            group->InsertElem(InvalidIndex, new TBenchElem(group, e), false);
    }
    return root;
}

// Builds the tree and destroys it again; the time per object covers both.
void BM_BuildAndDestroyTree(benchmark::State& state) {
    for (auto _ : state) {
        auto root = BuildTree();
        benchmark::DoNotOptimize(root.get());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["time_per_object"] = benchmark::Counter(
        static_cast<double>(kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sizeof_element"] = sizeof(TBenchElem);
    state.counters["sizeof_vector"] = sizeof(TElemVector);
}
BENCHMARK(BM_BuildAndDestroyTree)->Unit(benchmark::kMillisecond);

// Looks every object up by its group's ID and its own; the same look-ups in nested ordered maps
// are timed beside them and reported as the ratio of ours to theirs.
void BM_LookupEachByID(benchmark::State& state) {
    auto root = BuildTree();
    std::map<uint32_t, std::map<uint32_t, IBlockObject*>> baseline;
    for (uint32_t g = 1; g <= kGroups; ++g) {
        auto* group = static_cast<TElemVector*>(root->GetByID(g));
        for (uint32_t e = 1; e <= kPerGroup; ++e)
            baseline[g][e] = group->GetByID(e);
    }
    double oursSeconds = 0;
    double mapSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uintptr_t sum = 0;
        for (uint32_t g = 1; g <= kGroups; ++g) {
            auto* group = static_cast<TElemVector*>(root->GetByID(g));
            for (uint32_t e = 1; e <= kPerGroup; ++e)
                sum += reinterpret_cast<uintptr_t>(group->GetByID(e));
        }
        benchmark::DoNotOptimize(sum);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto m0 = std::chrono::steady_clock::now();
        uintptr_t check = 0;
        for (uint32_t g = 1; g <= kGroups; ++g) {
            const auto& group = baseline.find(g)->second;
            for (uint32_t e = 1; e <= kPerGroup; ++e)
                check += reinterpret_cast<uintptr_t>(group.find(e)->second);
        }
        benchmark::DoNotOptimize(check);
        const auto m1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (sum != check) {
            state.SkipWithError("a look-up found another object than the map");
            break;
        }
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        mapSeconds += std::chrono::duration<double>(m1 - m0).count();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["time_per_object"] = benchmark::Counter(
        static_cast<double>(kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (mapSeconds > 0)
        state.counters["ratio_to_map"] = oursSeconds / mapSeconds;
}
BENCHMARK(BM_LookupEachByID)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
