// Controller rows: 100,000 rows refilled, all selected and each looked up by its object, against a hash map of the
// same object pointers.
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kRows = 100000;

// Stand-alone rows, made once.
std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>>& Rows() {
    static std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> rows = [] {
        std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> made;
        made.reserve(kRows);
        for (int32_t i = 0; i < kRows; ++i)
            made.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(u"Row", i, 0));
        return made;
    }();
    return rows;
}

class TRowsController : public EC_ns::TVAQEditControllerBase {
public:
    TRowsController() : TVAQEditControllerBase(nullptr, nullptr) {}

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t) override {
        uint32_t id = 0;
        for (const auto& row : Rows())
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(row.get()), id++));
    }
};

// The baseline: the rows' pointers into a hash map, all marked selected, each looked up.
int64_t Baseline() {
    std::unordered_map<const void*, int32_t> index;
    index.reserve(kRows);
    std::vector<const void*> list;
    list.reserve(kRows);
    int32_t i = 0;
    for (const auto& row : Rows()) {
        list.push_back(row.get());
        index.emplace(static_cast<Bo_ns::IVAQEditObject*>(row.get()), i++);
    }
    std::vector<uint8_t> selected(list.size(), 1);
    int64_t sum = 0;
    for (const auto& row : Rows())
        sum += index.find(static_cast<Bo_ns::IVAQEditObject*>(row.get()))->second + selected[0];
    return sum;
}

// Each iteration refills the controller, selects all and looks every row up; the baseline runs
// alongside, untimed, and the ratio of the two is reported.
void BM_RefillSelectAllAndIndexOfEach(benchmark::State& state) {
    Rows();
    TRowsController controller;
    controller.SetEditMode(EC_ns::cmEdit);
    double oursSeconds = 0;
    double baseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        controller.UpdateObjectsList();
        controller.SelectAll(false);
        int64_t sum = 0;
        for (const auto& row : Rows())
            sum += controller.IndexOfObject(row.get());
        benchmark::DoNotOptimize(sum);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto b0 = std::chrono::steady_clock::now();
        int64_t base = Baseline();
        benchmark::DoNotOptimize(base);
        const auto b1 = std::chrono::steady_clock::now();
        controller.ClearSelection(false);
        state.ResumeTiming();
        if (controller.GetObjectCount() != kRows) {
            state.SkipWithError("rows missing");
            break;
        }
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        baseSeconds += std::chrono::duration<double>(b1 - b0).count();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    if (baseSeconds > 0)
        state.counters["ratio_to_hash_map"] = oursSeconds / baseSeconds;
}
BENCHMARK(BM_RefillSelectAllAndIndexOfEach)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
