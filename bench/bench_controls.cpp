// Benchmarks of the window layer: frame pacing of the render thread against a bare sleeping thread, the copy of a shown
// layer against memcpy, the collapse of repeated delayed starts of a task with its cycle's idle wake-ups, progress
// updates into the monitor frame against the disabled facade, a forced refresh of a large run, and the pacing of the
// high-resolution timer against a bare sleeping thread.
#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Core/HighResTimer/HighResTimer.h"
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/Qt/ProgressMonTreeFrm.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// A control without a window that notes when each frame starts.
class TPacedControl : public Basecontrol::IVAQBaseControl {
public:
    UnicodeString GetName() override { return u"BENCHCTRL"; }
    Basecontrol::IVAQBaseControlRender* CreateRenderer() override { return nullptr; }
    bool FreeRenderer(Basecontrol::IVAQBaseControlRender*& r) override {
        r = nullptr;
        return true;
    }
    Basecontrol::IVAQBaseControlRender* GetRenderer() override { return nullptr; }
    void RendererInit(bool, Basecontrol::IVAQBaseControlRender*) override {}
    void DoRepaint() override {}
    void Render(Basecontrol::IVAQBaseControlRender* r) override {
        std::lock_guard<std::mutex> g(lock);
        starts.push_back(Clock::now());
        r->GetCanvas()->SetBrush(Platform::clNavy);
        r->GetCanvas()->FillRect({0, 0, width, height});
    }
    void BeforeRender() override {}
    void RenderFinished() override {}
    void GetControlSize(int32_t& w, int32_t& h) override {
        w = width;
        h = height;
    }
    void SetControlSize(int32_t, int32_t) override {}

    int32_t width = 400, height = 300;
    std::mutex lock;
    std::vector<Clock::time_point> starts;
};

std::vector<double> Intervals(const std::vector<Clock::time_point>& starts) {
    std::vector<double> out;
    for (size_t i = 1; i < starts.size(); ++i)
        out.push_back(Ms(starts[i] - starts[i - 1]));
    return out;
}

// Two rounds, each one second of a bare thread sleeping to 25 ms deadlines, then one second of
// continuous frame requests to a threaded renderer; the requests come from this (GUI) thread,
// whose longest request call is reported.
void BM_FramePacing(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> bare, paced;
        double frames = 0, seconds = 0, longestRequestMs = 0;
        for (int round = 0; round < 2; ++round) {
            std::vector<Clock::time_point> bareStarts;
            std::thread sleeper([&] {
                const auto t0 = Clock::now();
                for (int k = 0; k < 40; ++k) {
                    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(25 * k));
                    bareStarts.push_back(Clock::now());
                }
            });
            sleeper.join();
            const auto b = Intervals(bareStarts);
            bare.insert(bare.end(), b.begin(), b.end());

            TPacedControl control;
            Basecontrol::TVAQBaseControlRenderer renderer(&control, true);
            renderer.Init();
            const auto t0 = Clock::now();
            while (Clock::now() - t0 < std::chrono::seconds(1)) {
                const auto c0 = Clock::now();
                renderer.SetRenderEvent();
                longestRequestMs = std::max(longestRequestMs, Ms(Clock::now() - c0));
                std::this_thread::yield();
            }
            const auto t1 = Clock::now();
            renderer.Done();
            std::lock_guard<std::mutex> g(control.lock);
            const auto p = Intervals(control.starts);
            paced.insert(paced.end(), p.begin(), p.end());
            frames += static_cast<double>(std::count_if(control.starts.begin(), control.starts.end(),
                                                        [&](const Clock::time_point& s) { return s <= t1; }));
            seconds += std::chrono::duration<double>(t1 - t0).count();
        }
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["frame_p50_ms"] = Percentile(paced, 0.5);
        state.counters["frame_p99_ms"] = Percentile(paced, 0.99);
        state.counters["bare_p50_ms"] = Percentile(bare, 0.5);
        state.counters["bare_p99_ms"] = Percentile(bare, 0.99);
        state.counters["gui_longest_request_ms"] = longestRequestMs;
    }
}
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1920 x 1080 layer shown (as the control's paint does: QPainter::drawImage under the
// renderer's lock) against memcpy of its bytes, alternating.
void BM_ShowFullHdLayer(benchmark::State& state) {
    TPacedControl control;
    control.width = 1920;
    control.height = 1080;
    Basecontrol::TVAQBaseControlRenderer renderer(&control, false);
    renderer.Init();
    renderer.SetRenderEvent();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    std::vector<uint8_t> from(size_t(1920) * 1080 * 4, 1), to(from.size());
    double showNs = 0, copyNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        auto t1 = Clock::now();
        renderer.Show(
            [&](const Platform::TBitmap& layer, const Platform::TRect&) {
                QPainter painter(&screen);
                painter.drawImage(QPoint(0, 0), Vaqpaint_ns::TVAQQtCanvas::ImageOver(layer));
            },
            nullptr);
        auto t2 = Clock::now();
        copyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        showNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["show_us"] = showNs / 1000 / state.iterations();
    state.counters["memcpy_us"] = copyNs / 1000 / state.iterations();
    state.counters["show_over_memcpy"] = showNs / copyNs;
}
BENCHMARK(BM_ShowFullHdLayer)->Iterations(200)->Unit(benchmark::kMicrosecond);

class TCollapseTask : public Vaqasync_ns::TVAQAsyncTaskBase {
public:
    explicit TCollapseTask(Vaqasync_ns::IVAQAsyncService* service) : TVAQAsyncTaskBase(1, nullptr, u"BENCH_COLLAPSE") {
        SetPriority(16);
        SetService(service);
    }
    void Execute() override { ++runs; }
    bool ProcessResult() override {
        resultAt = Clock::now();
        ++results;
        return true;
    }
    std::atomic<int> runs{0};
    int results = 0;
    Clock::time_point resultAt;
};

// 10,000 delayed starts (200 ms) within one second run the work once; the result arrives on the
// main thread, measured from the due time of the last start, against a queued-call round trip
// from a worker. Then one second with the executor lent and nothing due: the cycle's wake-ups.
void BM_StartCollapse(benchmark::State& state) {
    for (auto _ : state) {
        // Baseline: a call queued from a worker, run by this thread waiting in the dispatcher.
        Clock::time_point queuedAt, ranAt;
        bool ran = false;
        std::thread worker([&] {
            queuedAt = Clock::now();
            Platform::QueueToMainThread([&] {
                ranAt = Clock::now();
                ran = true;
            });
        });
        while (!ran) {
            Platform::WaitMessage(1000);
            Platform::ProcessMessages();
        }
        worker.join();

        Vaqasync_ns::TVAQAsynchServiceBase service;
        TCollapseTask task(&service);
        task.SetInterval(200);
        const auto t0 = Clock::now();
        Clock::time_point lastStart;
        for (int i = 0; i < 10000; ++i) {
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(100 * i));
            lastStart = Clock::now();
            task.Start(false);
            Platform::ProcessMessages();
        }
        const auto due = lastStart + std::chrono::milliseconds(200);
        while (task.results == 0) {
            Platform::WaitMessage(1000);
            Platform::ProcessMessages();
        }
        state.counters["runs"] = task.runs.load();
        state.counters["result_after_due_ms"] = Ms(task.resultAt - due);
        state.counters["queued_call_roundtrip_ms"] = Ms(ranAt - queuedAt);

        // Idle: the executor stays lent, nothing is due.
        size_t wakes = 0;
        const auto idle0 = Clock::now();
        while (Clock::now() - idle0 < std::chrono::seconds(1)) {
            if (Platform::WaitMessage(100))
                wakes += Platform::ProcessMessages() ? 1 : 0;
        }
        state.counters["idle_wakeups_per_s"] = static_cast<double>(wakes);
    }
}
BENCHMARK(BM_StartCollapse)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calling thread's processor time in nanoseconds: the machine may be loaded, and the calls do not wait.
double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// 100,000 positions through the facade into the monitor frame, alternating with the same calls while the facade is
// disabled (the baseline), in processor time; counts the refreshes that were not forced (at most two a second).
void BM_ProgressPositions(benchmark::State& state) {
    for (auto _ : state) {
        Vaqinfo_ns::TProgressMonTreeFrm frame;
        Vaqinfo_ns::OPMSetMonitor(&frame.Monitor());
        double monitorNs = 0, disabledNs = 0, seconds = 0;
        uint64_t unforced = 0;
        constexpr uint32_t kCalls = 100000;
        for (int round = 0; round < 10; ++round) {
            Vaqinfo_ns::OPMEnable();
            Vaqinfo_ns::OPMBeginTask(u"bench", kCalls);
            const uint64_t before = frame.Model().UnforcedRefreshCount();
            const auto w0 = Clock::now();
            const double t0 = ThreadCpuNs();
            for (uint32_t i = 0; i < kCalls / 10; ++i)
                Vaqinfo_ns::OPMSetPosition(i);
            const double t1 = ThreadCpuNs();
            const auto w1 = Clock::now();
            unforced += frame.Model().UnforcedRefreshCount() - before;
            Vaqinfo_ns::OPMEndTask(true);
            Vaqinfo_ns::OPMDisable();
            const double t2 = ThreadCpuNs();
            for (uint32_t i = 0; i < kCalls / 10; ++i)
                benchmark::DoNotOptimize(Vaqinfo_ns::OPMSetPosition(i));
            const double t3 = ThreadCpuNs();
            monitorNs += t1 - t0;
            disabledNs += t3 - t2;
            seconds += std::chrono::duration<double>(w1 - w0).count();
        }
        Vaqinfo_ns::OPMSetMonitor(nullptr);
        state.counters["monitor_ns_per_call"] = monitorNs / kCalls;
        state.counters["disabled_ns_per_call"] = disabledNs / kCalls;
        state.counters["ratio"] = monitorNs / std::max(disabledNs, 1.0);
        state.counters["unforced_refreshes_per_s"] = static_cast<double>(unforced) / std::max(seconds, 1e-9);
    }
}
BENCHMARK(BM_ProgressPositions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A forced refresh of a detailed tree of 1,000 tasks with 10 messages each (users feel more than 16 ms), alternating
// with a refresh of an empty tree.
void BM_ProgressForcedRefresh(benchmark::State& state) {
    Vaqinfo_ns::TProgressMonTreeFrm frame;
    Vaqinfo_ns::TProgressMonTreeFrm empty;
    for (Vaqinfo_ns::TProgressMonTreeFrm* f : {&frame, &empty}) {
        f->Model().SetDetailed(true);
        f->Model().SetActive(true);
    }
    for (int t = 0; t < 1000; ++t) {
        frame.Model().BeginTask(u"task", 10);
        for (int m = 0; m < 10; ++m)
            frame.Model().AddTaskMessage(u"message", m % 4);
        frame.Model().EndTask(true);
    }
    std::vector<double> full, bare;
    for (auto _ : state) {
        auto t0 = Clock::now();
        frame.Model().UpdateView(true, nullptr);
        full.push_back(Ms(Clock::now() - t0));
        t0 = Clock::now();
        empty.Model().UpdateView(true, nullptr);
        bare.push_back(Ms(Clock::now() - t0));
    }
    state.counters["refresh_p50_ms"] = Percentile(full, 0.5);
    state.counters["refresh_p99_ms"] = Percentile(full, 0.99);
    state.counters["empty_p50_ms"] = Percentile(bare, 0.5);
}
BENCHMARK(BM_ProgressForcedRefresh)->Iterations(50)->Unit(benchmark::kMillisecond);

// 20 ms timer ticks for 10 s taken on this (GUI) thread, alternating by second with a bare thread sleeping 20 ms.
void BM_TimerPacing(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> ticks, bare;
        Vaqtimer_ns::THighResTimer timer;
        timer.SetInterval(20);
        std::vector<Clock::time_point> tickTimes;
        timer.SetOnTimer([&](Vaqtimer_ns::THighResTimer*) { tickTimes.push_back(Clock::now()); });
        for (int second = 0; second < 10; ++second) {
            tickTimes.clear();
            timer.SetEnabled(true);
            const auto t0 = Clock::now();
            while (Clock::now() - t0 < std::chrono::seconds(1))
                if (Platform::WaitMessage(50))
                    Platform::ProcessMessages();
            timer.SetEnabled(false);
            const auto t = Intervals(tickTimes);
            ticks.insert(ticks.end(), t.begin(), t.end());

            std::vector<Clock::time_point> sleeps;
            std::thread sleeper([&] {
                for (int k = 0; k < 50; ++k) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    sleeps.push_back(Clock::now());
                }
            });
            sleeper.join();
            const auto b = Intervals(sleeps);
            bare.insert(bare.end(), b.begin(), b.end());
        }
        state.counters["tick_p50_ms"] = Percentile(ticks, 0.5);
        state.counters["tick_p99_ms"] = Percentile(ticks, 0.99);
        state.counters["bare_p50_ms"] = Percentile(bare, 0.5);
        state.counters["bare_p99_ms"] = Percentile(bare, 0.99);
        state.counters["ticks"] = static_cast<double>(ticks.size());
    }
}
BENCHMARK(BM_TimerPacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
