// 100,000 empty jobs through the job queue, in bundles of 1,000 or in one bundle, on 2 and on 8 workers,
// per job, against the same jobs made, run and destroyed inline. The two alternate iteration by iteration,
// so that a change of machine load affects both alike; the load average is printed beside the figures.
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Vaqsvc_threads;
using TClock = std::chrono::steady_clock;

constexpr int kJobs = 100000;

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
        if (job->AutoFree())
            job->Free();
    }
}

// Every bundle is pushed first, then each is waited for, as the multithreaded reader does.
void RunQueued(IJobQueue& queue, int bundleSize, std::vector<uint32_t>& bundles) {
    bundles.clear();
    for (int pushed = 0; pushed < kJobs; pushed += bundleSize) {
        const uint32_t bundle = queue.NewBundle();
        bundles.push_back(bundle);
        for (int i = 0; i < bundleSize; ++i)
            queue.Push(new TEmptyJob, bundle);
    }
    for (uint32_t bundle : bundles)
        queue.WaitForBundle(bundle, 1, nullptr);
}

// The load averages of the machine over 1, 5 and 15 minutes; zeros when they cannot be read.
void ReadLoad(double load[3]) {
    load[0] = load[1] = load[2] = 0;
    std::ifstream in("/proc/loadavg");
    in >> load[0] >> load[1] >> load[2];
}

void ReportLoad(benchmark::State& state, const double before[3]) {
    double after[3];
    ReadLoad(after);
    state.counters["load1"] = (before[0] + after[0]) / 2;
    state.counters["load5"] = after[1];
    state.counters["cores"] = std::thread::hardware_concurrency();
}

// Arguments: workers, jobs per bundle. The time shown is the queue's; the inline time of the
// alternating iterations gives inline_per_job and the ratio.
void BM_JobsQueue(benchmark::State& state) {
    double load[3];
    ReadLoad(load);
    const int bundleSize = static_cast<int>(state.range(1));
    auto* manager = new TJobManager(static_cast<uint32_t>(state.range(0)));
    auto* queue = new TJobQueue(manager);
    std::vector<uint32_t> bundles;
    double queueSeconds = 0;
    double inlineSeconds = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        RunInline();
        const auto t1 = TClock::now();
        RunQueued(*queue, bundleSize, bundles);
        const auto t2 = TClock::now();
        const double queued = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(queued);
        queueSeconds += queued;
        inlineSeconds += std::chrono::duration<double>(t1 - t0).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["per_job_ns"] = queueSeconds / iterations / kJobs * 1e9;
    state.counters["inline_per_job_ns"] = inlineSeconds / iterations / kJobs * 1e9;
    if (inlineSeconds > 0)
        state.counters["ratio_to_inline"] = queueSeconds / inlineSeconds;
    ReportLoad(state, load);
    queue->Free();
    manager->Free();
}

// One job pushed and waited for, again and again, on the benchmark's thread (the main thread of the
// process, as it is the first to ask) or on a thread of its own; alternating with one inline job.
void BM_JobRoundTrip(benchmark::State& state) {
    constexpr int kRounds = 2000;
    double load[3];
    ReadLoad(load);
    auto* manager = new TJobManager(static_cast<uint32_t>(state.range(0)));
    auto* queue = new TJobQueue(manager);
    const bool ownThread = state.range(1) != 0;
    double queueSeconds = 0;
    double inlineSeconds = 0;
    std::vector<double> times; // of every round, for the median: preemption on a busy machine skews the mean
    auto rounds = [&] {
        for (int i = 0; i < kRounds; ++i) {
            const auto t0 = TClock::now();
            IThreadedJob* job = new TEmptyJob;
            job->DoTheWork();
            job->Free();
            const auto t1 = TClock::now();
            const uint32_t bundle = queue->NewBundle();
            queue->Push(new TEmptyJob, bundle);
            queue->WaitForBundle(bundle, 1, nullptr);
            const auto t2 = TClock::now();
            inlineSeconds += std::chrono::duration<double>(t1 - t0).count();
            queueSeconds += std::chrono::duration<double>(t2 - t1).count();
            times.push_back(std::chrono::duration<double>(t2 - t1).count());
        }
    };
    for (auto _ : state) {
        const double before = queueSeconds;
        if (ownThread)
            std::thread(rounds).join();
        else
            rounds();
        state.SetIterationTime(queueSeconds - before);
    }
    const double jobs = static_cast<double>(state.iterations()) * kRounds;
    state.counters["per_job_ns"] = queueSeconds / jobs * 1e9;
    state.counters["inline_per_job_ns"] = inlineSeconds / jobs * 1e9;
    if (!times.empty()) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.counters["median_ns"] = times[times.size() / 2] * 1e9;
    }
    ReportLoad(state, load);
    queue->Free();
    manager->Free();
}

} // namespace

BENCHMARK(BM_JobRoundTrip)
    ->ArgNames({"workers", "own_thread"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(0.5);

BENCHMARK(BM_JobsQueue)
    ->ArgNames({"workers", "bundle"})
    ->Args({2, 1000})
    ->Args({2, kJobs})
    ->Args({8, 1000})
    ->Args({8, kJobs})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

BENCHMARK_MAIN();
