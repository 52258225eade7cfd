// Tests of the job queue: bundle ids, dispatch order, waits, nested waits, cancellation and shut-down.
#include "Platform/Messages.h"
#include "Shared/Services/tests/JobsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace jobqueuetests {

using namespace Vaqsvc_threads;
using namespace jobstest;

namespace {

struct JobsQueue : ::testing::Test {
    TWatchdog watchdog;
    void SetUp() override { Platform::SetMainThread(); } // the test runner's thread
};

// Waits for the future within the bounded time.
template <class T>
bool Ready(std::future<T>& f) {
    return f.wait_for(kBounded) == std::future_status::ready;
}

// Occupies every worker of the pool until the gate opens; answers once all of them run.
void OccupyWorkers(TPool& pool, int workers, TJobLog& log, TGate& gate, uint32_t bundle) {
    TCountdown started(workers);
    for (int i = 0; i < workers; ++i)
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log,
                                                  [&started, &gate] {
                                                      started.CountDown();
                                                      gate.Wait();
                                                  }),
                                     bundle));
    ASSERT_TRUE(started.WaitFor());
}

// The order in which jobs ran: each job made by Job adds its number when it runs.
struct TRunOrder {
    explicit TRunOrder(TJobLog& log) : log(log) {}
    TTestJob* Job(int id) {
        return new TTestJob(log, [this, id] {
            std::lock_guard<std::mutex> g(lock);
            order.push_back(id);
        });
    }
    TJobLog& log;
    std::mutex lock;
    std::vector<int> order;
};

// Stands for a pool whose worker counted as looking for work never comes (it lost its
// processor): it runs nothing and records the wake-ups asked of it.
struct TAbsentWorkerManager : IJobManager {
    void Free() override {}
    int Acquire(IThreadedJob*, uint32_t) override { return 0; }
    void Release(uint32_t) override {}
    uint32_t WaitForFree(uint32_t, uint32_t) override { return 0; }
    int GetCount() override { return 1; }
    bool IsOwnerBusy(uint32_t) override { return false; }
    uint32_t Reserve() override { return 0; }
    bool Assign(uint32_t, IThreadedJob*, uint32_t, IJobListener*) override { return false; }
    void JobsAdded() override { added.fetch_add(1); }
    void JobsOverdue() override { overdue.CountDown(); }

    std::atomic<int> added{0};
    TCountdown overdue{1};
};

} // namespace

TEST_F(JobsQueue, BundleIdsIncreaseAcrossQueuesAndAreNeverZero) {
    TPool a(2), b(2);
    uint32_t last = a.queue->NewBundle();
    EXPECT_NE(last, 0u);
    for (int i = 0; i < 100; ++i) {
        const uint32_t next = (i % 2 ? a.queue : b.queue)->NewBundle();
        EXPECT_EQ(next, last + 1);
        last = next;
    }
}

TEST_F(JobsQueue, PushRefusesBundleZeroAndNullJobs) {
    TLogCapture capture;
    TPool pool(2);
    TJobLog log;
    auto* job = new TTestJob(log);
    EXPECT_FALSE(pool.queue->Push(job, 0));
    EXPECT_FALSE(pool.queue->Push(nullptr, pool.queue->NewBundle()));
    EXPECT_EQ(pool.queue->Size(0), 0);
    EXPECT_TRUE(capture.Contains(u"TJobQueue::Push - refused Job(TTestJob) for bundle(0), which names no bundle"));
    EXPECT_TRUE(capture.Contains(u"TJobQueue::Push - refused a null Job"));
    EXPECT_EQ(log.runs.load(), 0);
    EXPECT_EQ(log.frees.load(), 0); // a refused job stays with the caller
    job->Free();
}

TEST_F(JobsQueue, PushAllTakesEveryJobWithOneWakeUpOrNone) {
    TLogCapture capture;
    TAbsentWorkerManager manager;
    auto* queue = new TJobQueue(&manager);
    TJobLog log;
    const uint32_t bundle = queue->NewBundle();
    std::vector<IThreadedJob*> jobs{new TTestJob(log), new TTestJob(log), new TTestJob(log)};
    ASSERT_TRUE(queue->PushAll(jobs, bundle));
    EXPECT_EQ(queue->Size(bundle), 3);
    EXPECT_EQ(manager.added.load(), 1);
    ASSERT_TRUE(queue->PushAll({}, bundle));
    EXPECT_EQ(manager.added.load(), 1);

    // Refused whole: the jobs stay with the caller, none waits, no worker is woken.
    std::vector<IThreadedJob*> refused{new TTestJob(log), nullptr, new TTestJob(log)};
    EXPECT_FALSE(queue->PushAll(refused, bundle));
    refused.erase(refused.begin() + 1);
    EXPECT_FALSE(queue->PushAll(refused, 0));
    EXPECT_EQ(queue->Size(bundle), 3);
    EXPECT_EQ(queue->Size(0), 1);
    EXPECT_EQ(manager.added.load(), 1);
    EXPECT_TRUE(capture.Contains(u"TJobQueue::PushAll - refused 3 Jobs with a null Job for bundle("));
    EXPECT_TRUE(capture.Contains(u"TJobQueue::PushAll - refused 2 Jobs for bundle(0), which names no bundle"));
    EXPECT_EQ(log.frees.load(), 0);
    for (IThreadedJob* job : refused)
        job->Free();

    // Cancelled: the five destroyed without running.
    queue->CancelBundle(bundle, 1, nullptr);
    EXPECT_EQ(std::tuple(log.runs.load(), log.frees.load(), log.live.load()), std::tuple(0, 5, 0));
    queue->Free();
}

// Jobs pushed one by one and many at once, into a bundle whose waiting list has already grown and given up
// its front: they run in the order they were pushed.
TEST_F(JobsQueue, PushAllKeepsThePushOrder) {
    TPool pool(1);
    TJobLog log;
    TGate gate;
    OccupyWorkers(pool, 1, log, gate, pool.queue->NewBundle());
    TRunOrder run(log);
    const uint32_t bundle = pool.queue->NewBundle();
    std::vector<int> expected;
    int next = 1;
    auto pushAll = [&](int count) {
        std::vector<IThreadedJob*> jobs;
        for (int i = 0; i < count; ++i, ++next) {
            jobs.push_back(run.Job(next));
            expected.push_back(next);
        }
        ASSERT_TRUE(pool.queue->PushAll(jobs, bundle));
    };
    auto pushOne = [&] {
        ASSERT_TRUE(pool.queue->Push(run.Job(next), bundle));
        expected.push_back(next++);
    };
    pushOne();
    pushAll(3);
    pushAll(40);
    pushOne();
    pushAll(1);
    gate.Open();
    pool.queue->WaitForBundle(bundle, 1, nullptr);
    EXPECT_EQ(run.order, expected);
    EXPECT_EQ(log.runs.load(), 1 + 46);
    EXPECT_EQ(log.live.load(), 0);
}

// Threads push their bundles in runs of many jobs onto two workers that take them meanwhile: every job runs once and
// is freed once.
TEST_F(JobsQueue, JobsPushedManyAtOnceRunExactlyOnce) {
    constexpr int kThreads = 4, kBundles = 10, kJobs = 100, kRun = 16;
    TPool pool(2);
    std::vector<TJobLog> logs(kThreads);
    std::vector<std::future<void>> pushers;
    for (int t = 0; t < kThreads; ++t)
        pushers.push_back(std::async(std::launch::async, [&, t] {
            for (int b = 0; b < kBundles; ++b) {
                const uint32_t bundle = pool.queue->NewBundle();
                std::vector<IThreadedJob*> jobs;
                for (int j = 0; j < kJobs; ++j) {
                    jobs.push_back(new TTestJob(logs[size_t(t)]));
                    if (jobs.size() == kRun || j + 1 == kJobs) {
                        EXPECT_TRUE(pool.queue->PushAll(jobs, bundle));
                        jobs.clear();
                    }
                }
                pool.queue->WaitForBundle(bundle, 0, nullptr);
                EXPECT_EQ(logs[size_t(t)].frees.load(), (b + 1) * kJobs);
            }
        }));
    for (auto& p : pushers)
        ASSERT_TRUE(Ready(p));
    for (const TJobLog& log : logs) {
        EXPECT_EQ(log.runs.load(), kBundles * kJobs);
        EXPECT_EQ(log.live.load(), 0);
    }
    EXPECT_EQ(pool.queue->Size(0), 0);
}

TEST_F(JobsQueue, SizesWhileEveryWorkerIsBusy) {
    TPool pool(2);
    TJobLog log;
    TGate gate;
    EXPECT_EQ(pool.queue->Size(0), 0);
    const uint32_t busy = pool.queue->NewBundle();
    OccupyWorkers(pool, 2, log, gate, busy);
    EXPECT_EQ(pool.queue->Size(0), 1);    // the running jobs keep their bundle
    EXPECT_EQ(pool.queue->Size(busy), 0); // but none waits

    const uint32_t bundle = pool.queue->NewBundle();
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log), bundle));
        EXPECT_EQ(pool.queue->Size(bundle), i);
    }
    EXPECT_EQ(pool.queue->Size(0), 2);
    EXPECT_EQ(pool.queue->Size(bundle + 1000), 0);
    gate.Open();
    pool.queue->WaitForBundle(bundle, 1, nullptr);
    pool.queue->WaitForBundle(busy, 1, nullptr);
    EXPECT_EQ(pool.queue->Size(0), 0);
    EXPECT_EQ(log.runs.load(), 7);
    EXPECT_EQ(log.frees.load(), 7);
}

// Four threads push ten bundles of a hundred jobs each and wait for them: every job runs once and
// every auto-free job is destroyed once.
class JobsQueueStress : public ::testing::TestWithParam<uint32_t> {
protected:
    TWatchdog watchdog;
};

TEST_P(JobsQueueStress, EveryJobRunsAndIsFreedExactlyOnce) {
    constexpr int kThreads = 4, kBundles = 10, kJobs = 100, kTotal = kThreads * kBundles * kJobs;
    TPool pool(GetParam());
    EXPECT_EQ(pool.manager->GetCount(), static_cast<int>(GetParam()));

    struct TSlotJob : IThreadedJob {
        TSlotJob(std::vector<std::atomic<int>>& runs, std::vector<std::atomic<int>>& frees, int slot, bool autoFree)
            : runs_(runs), frees_(frees), slot_(slot), autoFree_(autoFree) {}
        void DoTheWork() override { runs_[slot_].fetch_add(1); }
        void Free() override {
            frees_[slot_].fetch_add(1);
            delete this;
        }
        bool AutoFree() override { return autoFree_; }
        std::vector<std::atomic<int>>& runs_;
        std::vector<std::atomic<int>>& frees_;
        int slot_;
        bool autoFree_;
    };
    std::vector<std::atomic<int>> runs(kTotal), frees(kTotal);
    std::vector<std::future<std::vector<TSlotJob*>>> pushers;
    for (int t = 0; t < kThreads; ++t) {
        pushers.push_back(std::async(std::launch::async, [&, t] {
            std::vector<TSlotJob*> kept; // every tenth job stays with its owner
            for (int b = 0; b < kBundles; ++b) {
                const uint32_t bundle = pool.queue->NewBundle();
                for (int j = 0; j < kJobs; ++j) {
                    const int slot = (t * kBundles + b) * kJobs + j;
                    auto* job = new TSlotJob(runs, frees, slot, j % 10 != 0);
                    if (j % 10 == 0)
                        kept.push_back(job);
                    EXPECT_TRUE(pool.queue->Push(job, bundle));
                }
                pool.queue->WaitForBundle(bundle, 0, nullptr);
            }
            return kept;
        }));
    }
    std::vector<TSlotJob*> kept;
    for (auto& p : pushers) {
        ASSERT_TRUE(Ready(p));
        for (TSlotJob* job : p.get())
            kept.push_back(job);
    }
    for (TSlotJob* job : kept) {
        EXPECT_EQ(frees[job->slot_].load(), 0);
        job->Free();
    }
    for (int i = 0; i < kTotal; ++i) {
        ASSERT_EQ(runs[i].load(), 1) << "job " << i;
        ASSERT_EQ(frees[i].load(), 1) << "job " << i;
    }
    EXPECT_EQ(pool.queue->Size(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobsQueueStress, ::testing::Values(2u, 31u));

TEST_F(JobsQueue, OneWorkerServesOlderBundlesFirstInPushOrder) {
    // A manager of one worker, which the service itself never makes, shows the order plainly.
    TPool pool(1);
    TJobLog log;
    TGate gate;
    const uint32_t first = pool.queue->NewBundle();
    const uint32_t older = pool.queue->NewBundle();
    const uint32_t newer = pool.queue->NewBundle();
    OccupyWorkers(pool, 1, log, gate, first);

    TRunOrder run(log);
    // Jobs of the older bundle pushed before, between and after those of the newer one.
    ASSERT_TRUE(pool.queue->Push(run.Job(100), newer));
    ASSERT_TRUE(pool.queue->Push(run.Job(1), older));
    ASSERT_TRUE(pool.queue->Push(run.Job(101), newer));
    ASSERT_TRUE(pool.queue->Push(run.Job(2), older));
    ASSERT_TRUE(pool.queue->Push(run.Job(3), older));
    gate.Open();
    pool.queue->WaitForBundle(newer, 1, nullptr);
    pool.queue->WaitForBundle(older, 1, nullptr);
    EXPECT_EQ(run.order, (std::vector<int>{1, 2, 3, 100, 101}));
}

TEST_F(JobsQueue, OrderHoldsWhenEndedBundlesLeaveTheirEntriesToNewOnes) {
    // Entries of ended bundles (one that grew past a handful of jobs, one cancelled) serve the
    // next bundles, also one whose id is older than a bundle already waiting.
    TPool pool(1);
    TJobLog log;
    {
        const uint32_t big = pool.queue->NewBundle();
        const uint32_t cancelled = pool.queue->NewBundle();
        const uint32_t small = pool.queue->NewBundle();
        TGate gate;
        OccupyWorkers(pool, 1, log, gate, pool.queue->NewBundle());
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(pool.queue->Push(new TTestJob(log), big));
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(pool.queue->Push(new TTestJob(log), cancelled));
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log), small));
        pool.queue->CancelBundle(cancelled, 1, nullptr);
        gate.Open();
        pool.queue->WaitForBundle(small, 1, nullptr);
        pool.queue->WaitForBundle(big, 1, nullptr);
        ASSERT_EQ(pool.queue->Size(0), 0);
    }
    const uint32_t first = pool.queue->NewBundle();
    const uint32_t older = pool.queue->NewBundle();
    const uint32_t newer = pool.queue->NewBundle();
    TGate gate;
    OccupyWorkers(pool, 1, log, gate, first);
    TRunOrder run(log);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(pool.queue->Push(run.Job(100 + i), newer));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(pool.queue->Push(run.Job(i), older));
    EXPECT_EQ(pool.queue->Size(older), 6);
    EXPECT_EQ(pool.queue->Size(newer), 6);
    gate.Open();
    pool.queue->WaitForBundle(newer, 1, nullptr);
    pool.queue->WaitForBundle(older, 1, nullptr);
    EXPECT_EQ(run.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(pool.queue->Size(0), 0);
    EXPECT_EQ(log.live.load(), 0);
}

TEST_F(JobsQueue, AWaiterWhoseJobsStayUntakenWakesASleepingWorker) {
    TAbsentWorkerManager manager;
    auto* queue = new TJobQueue(&manager);
    TJobLog log;
    const uint32_t bundle = queue->NewBundle();
    ASSERT_TRUE(queue->Push(new TTestJob(log), bundle));
    EXPECT_EQ(manager.added.load(), 1);
    auto waiting = std::async(std::launch::async, [&] { queue->WaitForBundle(bundle, 1, nullptr); });
    EXPECT_TRUE(manager.overdue.WaitFor());
    EXPECT_EQ(waiting.wait_for(0ms), std::future_status::timeout); // the job still waits
    queue->CancelBundle(bundle, 1, nullptr);
    ASSERT_TRUE(Ready(waiting));
    EXPECT_EQ(log.runs.load(), 0);
    EXPECT_EQ(log.frees.load(), 1);
    queue->Free();
}

TEST_F(JobsQueue, WaitForBundleSemantics) {
    TPool pool(2);
    TJobLog log;
    std::atomic<int32_t> zero{0}, negative{-2};
    // A bundle never used, with no counter, a counter of 0 or below: at once.
    const uint32_t unused = pool.queue->NewBundle();
    pool.queue->WaitForBundle(unused, 1, nullptr);
    pool.queue->WaitForBundle(unused, 0, &zero);
    pool.queue->WaitForBundle(unused, 50, &negative);

    // A counter of 1 keeps the wait going on an empty bundle until it drops.
    std::atomic<int32_t> counter{1};
    auto waiting = std::async(std::launch::async, [&] { pool.queue->WaitForBundle(unused, 1, &counter); });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    counter.store(0);
    EXPECT_TRUE(Ready(waiting));

    // Without a counter the wait ends once every job of the bundle has ended and been destroyed.
    TGate gate;
    const uint32_t bundle = pool.queue->NewBundle();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log, [&] { gate.Wait(); }), bundle));
    auto bundleWait = std::async(std::launch::async, [&] { pool.queue->WaitForBundle(bundle, 0, nullptr); });
    EXPECT_EQ(bundleWait.wait_for(50ms), std::future_status::timeout);
    gate.Open();
    ASSERT_TRUE(Ready(bundleWait));
    EXPECT_EQ(log.runs.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
    EXPECT_EQ(log.live.load(), 0);
}

TEST_F(JobsQueue, CancelDropsWaitingJobsAndWaitsForTheRunningOne) {
    TPool pool(1);
    TJobLog running, waiting, kept;
    TGate gate;
    TCountdown started(1);
    const uint32_t bundle = pool.queue->NewBundle();
    ASSERT_TRUE(pool.queue->Push(new TTestJob(running,
                                              [&] {
                                                  started.CountDown();
                                                  gate.Wait();
                                              }),
                                 bundle));
    ASSERT_TRUE(started.WaitFor());
    ASSERT_TRUE(pool.queue->Push(new TTestJob(waiting), bundle));
    ASSERT_TRUE(pool.queue->Push(new TTestJob(waiting), bundle));
    auto* own = new TTestJob(kept, {}, false);
    ASSERT_TRUE(pool.queue->Push(own, bundle));
    ASSERT_EQ(pool.queue->Size(bundle), 3);

    auto cancel = std::async(std::launch::async, [&] { pool.queue->CancelBundle(bundle, 1, nullptr); });
    EXPECT_EQ(cancel.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(pool.queue->Size(bundle), 0);
    gate.Open();
    ASSERT_TRUE(Ready(cancel));
    EXPECT_EQ(running.runs.load(), 1);
    EXPECT_EQ(running.frees.load(), 1);
    // The dropped auto-free jobs are destroyed without running; the one the user owns is left.
    EXPECT_EQ(waiting.runs.load(), 0);
    EXPECT_EQ(waiting.frees.load(), 2);
    EXPECT_EQ(waiting.live.load(), 0);
    EXPECT_EQ(kept.runs.load(), 0);
    EXPECT_EQ(kept.frees.load(), 0);
    own->Free();
}

TEST_F(JobsQueue, NoJobRunsAfterCancelReturned) {
    // Bundles are cancelled while the workers take their jobs: a job either ended
    // before CancelBundle returned or never runs.
    TPool pool(4);
    TJobLog log;
    std::atomic<int> late{0};
    for (int round = 0; round < 200; ++round) {
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        const uint32_t bundle = pool.queue->NewBundle();
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(pool.queue->Push(new TTestJob(log,
                                                      [cancelled, &late] {
                                                          if (cancelled->load())
                                                              late.fetch_add(1);
                                                      }),
                                         bundle));
        pool.queue->CancelBundle(bundle, 0, nullptr);
        cancelled->store(true);
    }
    // Drain the pool: every worker is free once a later bundle and the workers have finished.
    const uint32_t last = pool.queue->NewBundle();
    ASSERT_TRUE(pool.queue->Push(new TTestJob(log), last));
    pool.queue->WaitForBundle(last, 1, nullptr);
    pool.manager->WaitForFree(0xF, 1);
    EXPECT_EQ(late.load(), 0);
    EXPECT_EQ(log.frees.load(), 200 * 20 + 1); // run or dropped, each destroyed once
    EXPECT_EQ(log.live.load(), 0);
}

TEST_F(JobsQueue, NestedWaitsOnAFullPoolComplete) {
    // Two workers, six parents: each parent opens a bundle of three children and waits for it.
    TPool pool(2);
    TJobLog parents, children;
    const uint32_t outer = pool.queue->NewBundle();
    for (int p = 0; p < 6; ++p) {
        ASSERT_TRUE(pool.queue->Push(new TTestJob(parents,
                                                  [&pool, &children] {
                                                      IJobQueue* queue = pool.queue;
                                                      const uint32_t inner = queue->NewBundle();
                                                      for (int c = 0; c < 3; ++c)
                                                          queue->Push(new TTestJob(children), inner);
                                                      queue->WaitForBundle(inner, 1, nullptr);
                                                  }),
                                     outer));
    }
    auto waiting = std::async(std::launch::async, [&] { pool.queue->WaitForBundle(outer, 1, nullptr); });
    ASSERT_TRUE(Ready(waiting)) << "the pool dead-locked on nested waits";
    EXPECT_EQ(parents.runs.load(), 6);
    EXPECT_EQ(children.runs.load(), 18);
    EXPECT_EQ(children.frees.load(), 18);
    EXPECT_EQ(parents.frees.load(), 6);
}

TEST_F(JobsQueue, MainThreadWaitAnswersSentButNotPostedMessages) {
    std::atomic<int> sent{0}, posted{0};
    const HWND window = AllocateHWnd([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER + 1)
            return ++sent;
        if (msg == WM_USER + 7)
            ++posted;
        return 0;
    });
    ASSERT_TRUE(PostMessage(window, WM_USER + 7, 0, 0));
    TPool pool(2);
    TJobLog log;
    std::atomic<int> answered{0};
    const uint32_t bundle = pool.queue->NewBundle();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pool.queue->Push(
            new TTestJob(log,
                         [&] {
                             LRESULT result = 0;
                             if (SendMessageTimeout(window, WM_USER + 1, 0, 0, 10000, &result) && result > 0)
                                 answered.fetch_add(1);
                         }),
            bundle));
    }
    pool.queue->WaitForBundle(bundle, 1, nullptr); // on the main thread
    EXPECT_EQ(answered.load(), 3);
    EXPECT_EQ(sent.load(), 3);
    EXPECT_EQ(posted.load(), 0); // posted messages wait for the message loop
    Platform::ProcessMessages();
    EXPECT_EQ(posted.load(), 1);
    DeallocateHWnd(window);
}

TEST_F(JobsQueue, ShutDownWakesWaitersDropsJobsAndRefusesPushes) {
    TLogCapture capture;
    auto* manager = new TJobManager(1);
    auto* queue = new TJobQueue(manager);
    TJobLog log, dropped, refused;
    TGate gate;
    TCountdown started(1);
    std::atomic<int> pushAfterStop{-1};
    const uint32_t bundle = queue->NewBundle();
    ASSERT_TRUE(queue->Push(new TTestJob(log,
                                         [&] {
                                             started.CountDown();
                                             gate.Wait();
                                             // The queue is shutting down by now: the push is refused.
                                             auto* late = new TTestJob(refused);
                                             const bool taken = queue->Push(late, bundle);
                                             pushAfterStop = taken ? 1 : 0;
                                             if (!taken)
                                                 late->Free();
                                         }),
                            bundle));
    ASSERT_TRUE(started.WaitFor());
    ASSERT_TRUE(queue->Push(new TTestJob(dropped), bundle));
    ASSERT_TRUE(queue->Push(new TTestJob(dropped), bundle));
    const uint32_t other = queue->NewBundle();
    std::atomic<int32_t> never{1};
    auto waiter1 = std::async(std::launch::async, [&] { queue->WaitForBundle(bundle, 1, nullptr); });
    auto waiter2 = std::async(std::launch::async, [&] { queue->WaitForBundle(other, 50, &never); });
    EXPECT_EQ(waiter1.wait_for(20ms), std::future_status::timeout);
    EXPECT_EQ(waiter2.wait_for(20ms), std::future_status::timeout);

    auto freeing = std::async(std::launch::async, [&] { queue->Free(); });
    // The waiters return although their bundles never finished; the waiting jobs are destroyed
    // without running; the shut-down itself waits for the running job.
    ASSERT_TRUE(Ready(waiter1));
    ASSERT_TRUE(Ready(waiter2));
    EXPECT_EQ(freeing.wait_for(20ms), std::future_status::timeout);
    EXPECT_EQ(dropped.runs.load(), 0);
    EXPECT_EQ(dropped.frees.load(), 2);
    gate.Open();
    ASSERT_TRUE(Ready(freeing));
    EXPECT_EQ(pushAfterStop.load(), 0);
    EXPECT_EQ(refused.runs.load(), 0);
    EXPECT_EQ(log.runs.load(), 1);
    EXPECT_EQ(log.frees.load(), 1);
    EXPECT_TRUE(capture.Contains(u"TJobQueue::Push - the queue is shutting down, Job(TTestJob) refused for bundle("));
    manager->Free();
}

TEST_F(JobsQueue, JobsSpreadOverIdleWorkersWhetherTheySpinOrSleep) {
    // Each bundle holds one job per worker, and each job waits until all of them run: the bundle
    // ends only when every worker took one. Rounds come back to back and after the workers went
    // to sleep, so a lost wake-up hangs here.
    constexpr int kWorkers = 4;
    TPool pool(kWorkers);
    TJobLog log;
    for (int round = 0; round < 200; ++round) {
        TCountdown together(kWorkers);
        std::atomic<int> alone{0};
        const uint32_t bundle = pool.queue->NewBundle();
        for (int i = 0; i < kWorkers; ++i)
            ASSERT_TRUE(pool.queue->Push(new TTestJob(log,
                                                      [&] {
                                                          together.CountDown();
                                                          if (!together.WaitFor())
                                                              alone.fetch_add(1);
                                                      }),
                                         bundle));
        pool.queue->WaitForBundle(bundle, 0, nullptr);
        ASSERT_EQ(alone.load(), 0) << "round " << round;
        if (round % 20 == 0)
            pool.manager->WaitForFree(0xF, 1);
    }
    EXPECT_EQ(log.runs.load(), 200 * kWorkers);
}

TEST_F(JobsQueue, SingleJobsPushedAndWaitedOneAfterAnotherNeverStall) {
    TPool pool(2);
    TJobLog log;
    auto rounds = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3000; ++i) {
            const uint32_t bundle = pool.queue->NewBundle();
            if (!pool.queue->Push(new TTestJob(log), bundle))
                return false;
            pool.queue->WaitForBundle(bundle, 50, nullptr); // ends early when the job ends
        }
        return true;
    });
    ASSERT_TRUE(Ready(rounds));
    EXPECT_TRUE(rounds.get());
    EXPECT_EQ(log.runs.load(), 3000);
    EXPECT_EQ(log.frees.load(), 3000);
}

TEST_F(JobsQueue, BundlesAfterCancelledOnesRunEveryJob) {
    // The entries of idle bundles are used again for new ones; what a cancellation left in an entry
    // must not drop the jobs of the bundles that come after it.
    TPool pool(2);
    TJobLog dropped, kept;
    for (int round = 1; round <= 300; ++round) {
        const uint32_t cancelled = pool.queue->NewBundle();
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(pool.queue->Push(new TTestJob(dropped), cancelled));
        pool.queue->CancelBundle(cancelled, 1, nullptr);
        const uint32_t first = pool.queue->NewBundle();
        const uint32_t second = pool.queue->NewBundle();
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(pool.queue->Push(new TTestJob(kept), first));
            ASSERT_TRUE(pool.queue->Push(new TTestJob(kept), second));
        }
        pool.queue->WaitForBundle(second, 1, nullptr);
        pool.queue->WaitForBundle(first, 1, nullptr);
        ASSERT_EQ(kept.runs.load(), 16 * round) << "round " << round;
        EXPECT_EQ(pool.queue->Size(0), 0);
    }
    EXPECT_EQ(kept.frees.load(), 16 * 300);
    EXPECT_EQ(dropped.frees.load(), 8 * 300);
}

TEST_F(JobsQueue, CancelDropsJobsAWorkerTookButHasNotStarted) {
    // One worker: once its first job ends it finds eight waiting and takes four at once.
    TPool pool(1);
    TJobLog first, log;
    TGate gate1, gate2;
    TCountdown started(1);
    OccupyWorkers(pool, 1, first, gate1, pool.queue->NewBundle());
    const uint32_t bundle = pool.queue->NewBundle();
    ASSERT_TRUE(pool.queue->Push(new TTestJob(log,
                                              [&] {
                                                  started.CountDown();
                                                  gate2.Wait();
                                              }),
                                 bundle));
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log), bundle));
    gate1.Open();
    ASSERT_TRUE(started.WaitFor());
    EXPECT_EQ(pool.queue->Size(bundle), 4); // taken with the running job: three more

    auto cancel = std::async(std::launch::async, [&] { pool.queue->CancelBundle(bundle, 1, nullptr); });
    EXPECT_EQ(cancel.wait_for(50ms), std::future_status::timeout);
    gate2.Open();
    ASSERT_TRUE(Ready(cancel));
    EXPECT_EQ(log.runs.load(), 1);
    EXPECT_EQ(log.frees.load(), 8);
    EXPECT_EQ(log.live.load(), 0);
}

TEST_F(JobsQueue, AWorkerThatWaitsPutsBackTheJobsItTookAndHasNotStarted) {
    // Two workers: the first to look takes four of sixteen jobs at once, job 0 first. Job 0 waits
    // (with a counter) until the fifteen others have run, three of which sit behind it on its own
    // worker: only if that worker puts them back before it waits can the other worker run them.
    TPool pool(2);
    TJobLog first, log;
    TGate gate;
    OccupyWorkers(pool, 2, first, gate, pool.queue->NewBundle());
    std::atomic<int32_t> othersLeft{15};
    const uint32_t bundle = pool.queue->NewBundle();
    ASSERT_TRUE(pool.queue->Push(
        new TTestJob(log, [&] { pool.queue->WaitForBundle(pool.queue->NewBundle(), 1, &othersLeft); }), bundle));
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log, [&] { othersLeft.fetch_sub(1); }), bundle));
    gate.Open();
    auto waiting = std::async(std::launch::async, [&] { pool.queue->WaitForBundle(bundle, 1, nullptr); });
    ASSERT_TRUE(Ready(waiting));
    EXPECT_EQ(othersLeft.load(), 0);
    EXPECT_EQ(log.runs.load(), 16);
    EXPECT_EQ(log.frees.load(), 16);
}

TEST_F(JobsQueue, MainThreadWaitEndsWhenItsBundleEndsNotAfterItsPause) {
    // The job first sends the main thread a message, so that the wait is asleep in the dispatcher
    // when the job ends; a pause of 40 s then shows whether the end woke it.
    std::atomic<int> answered{0};
    const HWND window = AllocateHWnd([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER + 2)
            answered.fetch_add(1);
        return 1;
    });
    TPool pool(2);
    TJobLog log;
    for (int round = 0; round < 3; ++round) {
        const uint32_t bundle = pool.queue->NewBundle();
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log,
                                                  [&] {
                                                      LRESULT result = 0;
                                                      SendMessageTimeout(window, WM_USER + 2, 0, 0, 10000, &result);
                                                  }),
                                     bundle));
        const auto start = std::chrono::steady_clock::now();
        pool.queue->WaitForBundle(bundle, 40000, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBounded) << "round " << round;
    }
    EXPECT_EQ(answered.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
    DeallocateHWnd(window);
}

TEST(JobsWaitingList, AnswersAsADoubleEndedQueueThroughRandomWork) {
    // Jobs are only compared as pointers here, never called.
    std::vector<TJobLog> logs(1);
    std::vector<std::unique_ptr<TTestJob>> jobs;
    for (int i = 0; i < 64; ++i)
        jobs.push_back(std::make_unique<TTestJob>(logs[0]));
    std::mt19937 random(34);
    TWaitingJobs list;
    std::deque<IThreadedJob*> plain;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = random() % 16;
        IThreadedJob* job = jobs[random() % jobs.size()].get();
        if (op < 7) {
            list.push_back(job);
            plain.push_back(job);
        } else if (op < 13) {
            if (!plain.empty()) {
                ASSERT_EQ(list.front(), plain.front()) << step;
                list.pop_front();
                plain.pop_front();
            }
        } else if (op < 15) {
            list.push_front(job);
            plain.push_front(job);
        } else if (random() % 2 == 0) {
            // Room made ahead for a run of jobs pushed at once.
            const size_t run = random() % 12;
            list.reserve_back(run);
            for (size_t i = 0; i < run; ++i) {
                list.push_back(job);
                plain.push_back(job);
            }
        } else if (random() % 25 == 0) {
            list.clear();
            plain.clear();
        }
        ASSERT_EQ(list.size(), plain.size()) << step;
        ASSERT_EQ(list.empty(), plain.empty()) << step;
        ASSERT_TRUE(std::equal(list.begin(), list.end(), plain.begin(), plain.end())) << step;
    }
}

TEST_F(JobsQueue, WaitersOnSeveralThreadsSeeOnlyTheirOwnBundlesEnd) {
    // Bundles of other threads end all the time while each thread waits for its own: a wait must
    // return only once every job of its own bundle has run and been destroyed (the jobs count into
    // a log on the waiter's stack, so a wait that returned early leaves them writing into a dead one).
    TPool pool(2);
    std::vector<std::future<bool>> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(std::async(std::launch::async, [&pool, t] {
            for (int round = 0; round < 400; ++round) {
                TJobLog log;
                const int jobs = 1 + (round + t) % 3;
                const uint32_t bundle = pool.queue->NewBundle();
                for (int i = 0; i < jobs; ++i)
                    if (!pool.queue->Push(new TTestJob(log), bundle))
                        return false;
                pool.queue->WaitForBundle(bundle, 1, nullptr);
                if (log.frees.load() != jobs || log.live.load() != 0)
                    return false;
            }
            return true;
        }));
    for (auto& thread : threads) {
        ASSERT_TRUE(Ready(thread));
        EXPECT_TRUE(thread.get());
    }
}

TEST_F(JobsQueue, FreeRightAfterAWaitReturnsWaitsForTheOtherWaiter) {
    // Two threads wait for one bundle, and the first back frees the queue at once: the other may
    // still be on its way out and must not touch the queue once it is gone. The job ends only after
    // the other thread has answered its message, which it does inside its wait.
    for (int round = 0; round < 50; ++round) {
        auto* manager = new TJobManager(2);
        auto* queue = new TJobQueue(manager);
        TJobLog log;
        std::atomic<HWND> window{0};
        std::atomic<bool> answered{false};
        const uint32_t bundle = queue->NewBundle();
        ASSERT_TRUE(queue->Push(new TTestJob(log,
                                             [&] {
                                                 const auto limit = std::chrono::steady_clock::now() + kBounded;
                                                 while (window.load() == 0 && std::chrono::steady_clock::now() < limit)
                                                     std::this_thread::yield();
                                                 LRESULT result = 0;
                                                 answered = SendMessageTimeout(window.load(), WM_USER + 1, 0, 0, 10000,
                                                                               &result) &&
                                                            result == 1;
                                             }),
                                bundle));
        std::thread other([&] {
            const HWND own = AllocateHWnd([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_USER + 1; });
            window = own;
            queue->WaitForBundle(bundle, 1, nullptr);
            DeallocateHWnd(own);
        });
        queue->WaitForBundle(bundle, 1, nullptr);
        queue->Free();
        other.join();
        manager->Free();
        EXPECT_TRUE(answered.load());
        EXPECT_EQ(log.frees.load(), 1);
    }
}

TEST_F(JobsQueue, AWaitOnABundleUsedAgainAfterItEndedWaitsForTheNewJobs) {
    // The bundle was the last to end when its new jobs are pushed: that earlier end must not end
    // the new wait, whether the waiter sees no other bundle end or many.
    TPool pool(2);
    for (const bool othersEnd : {false, true}) {
        TJobLog log;
        const uint32_t bundle = pool.queue->NewBundle();
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log), bundle));
        pool.queue->WaitForBundle(bundle, 1, nullptr);
        ASSERT_EQ(log.frees.load(), 1);

        TGate gate;
        ASSERT_TRUE(pool.queue->Push(new TTestJob(log, [&] { gate.Wait(); }), bundle));
        auto waiting = std::async(std::launch::async, [&] { pool.queue->WaitForBundle(bundle, 1, nullptr); });
        if (othersEnd) {
            for (int i = 0; i < 200; ++i) {
                TJobLog other;
                const uint32_t b = pool.queue->NewBundle();
                ASSERT_TRUE(pool.queue->Push(new TTestJob(other), b));
                pool.queue->WaitForBundle(b, 1, nullptr);
            }
        }
        EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
        EXPECT_EQ(log.frees.load(), 1);
        gate.Open();
        ASSERT_TRUE(Ready(waiting));
        EXPECT_EQ(log.frees.load(), 2);
        EXPECT_EQ(log.live.load(), 0);
    }
}

} // namespace jobqueuetests
