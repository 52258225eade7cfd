// Pushing and running 100,000 empty jobs in bundles on 2 and on 8 workers, per job, against running them inline.
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using namespace Vaqsvc_threads;

constexpr int kJobs = 100000;
constexpr int kBundleSize = 1000;

class TEmptyJob : public IThreadedJob {
public:
    void DoTheWork() override { benchmark::DoNotOptimize(this); }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
};

// The baseline: the same jobs made, run and destroyed on the calling thread.
void RunInline() {
    for (int i = 0; i < kJobs; ++i) {
        IThreadedJob* job = new TEmptyJob;
        job->DoTheWork();
        if (job->AutoFree()) job->Free();
    }
}

void BM_JobsInline(benchmark::State& state) {
    for (auto _ : state) RunInline();
    state.counters["per_job"] = benchmark::Counter(kJobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every bundle is pushed first, then each is waited for, as the multithreaded reader does. The
// inline baseline runs beside each iteration, untimed, and the ratio to it is reported.
void BM_JobsQueue(benchmark::State& state) {
    auto* manager = new TJobManager(static_cast<uint32_t>(state.range(0)));
    auto* queue = new TJobQueue(manager);
    std::vector<uint32_t> bundles;
    double queueSeconds = 0;
    double inlineSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bundles.clear();
        for (int pushed = 0; pushed < kJobs; pushed += kBundleSize) {
            const uint32_t bundle = queue->NewBundle();
            bundles.push_back(bundle);
            for (int i = 0; i < kBundleSize; ++i) queue->Push(new TEmptyJob, bundle);
        }
        for (uint32_t bundle : bundles) queue->WaitForBundle(bundle, 1, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        RunInline();
        const auto t2 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        queueSeconds += std::chrono::duration<double>(t1 - t0).count();
        inlineSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["per_job"] = benchmark::Counter(kJobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (inlineSeconds > 0) state.counters["ratio_to_inline"] = queueSeconds / inlineSeconds;
    queue->Free();
    manager->Free();
}

} // namespace

BENCHMARK(BM_JobsInline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JobsQueue)->Arg(2)->Arg(8)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
