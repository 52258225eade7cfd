// Test support for the worker pool and the job queue: a watchdog, bounded signals, counting jobs and a log capture.
#pragma once

#include "Platform/DebugOutput.h"
#include "Platform/Exception.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "Shared/Services/tests/ServiceLogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jobstest {

using namespace std::chrono_literals;

// Long enough for a loaded machine, short enough to fail well before the test runner gives up.
constexpr auto kBounded = 20s;

using vaqtest::TWatchdog;

// A count-down that can be waited for with a limit (std::latch has no bounded wait).
class TCountdown {
public:
    explicit TCountdown(int count) : count_(count) {}
    void CountDown() {
        std::lock_guard<std::mutex> g(lock_);
        if (count_ > 0 && --count_ == 0)
            cond_.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds limit = kBounded) {
        std::unique_lock<std::mutex> l(lock_);
        return cond_.wait_for(l, limit, [this] { return count_ == 0; });
    }

private:
    std::mutex lock_;
    std::condition_variable cond_;
    int count_;
};

// A gate that jobs wait at until the test opens it; a gate never opened lets them through after
// the bounded time, so a broken test ends.
class TGate {
public:
    void Open() { open_.CountDown(); }
    bool Wait() { return open_.WaitFor(); }

private:
    TCountdown open_{1};
};

// Counts of what happened to the jobs of a test.
struct TJobLog {
    std::atomic<int> runs{0};
    std::atomic<int> frees{0};
    // Jobs alive: raised by the constructor, lowered by the destructor.
    std::atomic<int32_t> live{0};
};

// A job that runs a function and counts its run and its destruction.
class TTestJob : public Vaqsvc_threads::IThreadedJob {
public:
    TTestJob(TJobLog& log, std::function<void()> work = {}, bool autoFree = true)
        : log_(log), work_(std::move(work)), autoFree_(autoFree) {
        log_.live.fetch_add(1);
    }
    ~TTestJob() override { log_.live.fetch_sub(1); }
    void DoTheWork() override {
        log_.runs.fetch_add(1);
        if (work_)
            work_();
    }
    void Free() override {
        log_.frees.fetch_add(1);
        delete this;
    }
    bool AutoFree() override { return autoFree_; }
    AnsiString GetName() override { return AnsiString("TTestJob"); }

private:
    TJobLog& log_;
    std::function<void()> work_;
    bool autoFree_;
};

// A pool of n workers with a queue on it, freed in the order of the service's shut-down.
struct TPool {
    explicit TPool(uint32_t workers)
        : manager(new Vaqsvc_threads::TJobManager(workers)), queue(new Vaqsvc_threads::TJobQueue(manager)) {}
    ~TPool() {
        queue->Free();
        manager->Free();
    }
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;

    Vaqsvc_threads::TJobManager* manager;
    Vaqsvc_threads::TJobQueue* queue;
};

// Starts the process log engine with the threads and message lines and collects the debugger
// output while it lives.
class TLogCapture : public svctest::TTextLogCapture {
public:
    // general, call stack, messages and threads lines up to DEBUG
    TLogCapture() : TTextLogCapture(0x00012305, false) {}
};

} // namespace jobstest
