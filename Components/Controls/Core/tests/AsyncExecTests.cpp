// Tests of the background executor: delayed, deferred and repeated starts, waiting for a result, synchronous runs, the
// service cycle and names.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>

namespace asyncexectests {

namespace {

using Vaqasync_ns::TVAQAsynchServiceBase;
using Vaqasync_ns::TVAQAsyncTaskBase;

// How long a wait for another thread may last before the test fails instead of hanging: long enough
// for a machine that runs many test programs at once, as the test watchdog allows.
constexpr int64_t kWaitMs = 240000;

std::atomic<int64_t> g_now{0};

// A task that counts its hooks, notes the thread and clock of each run and can hold a run until
// it is cancelled.
class TCountTask : public TVAQAsyncTaskBase {
public:
    TCountTask(TVAQAsynchServiceBase* service, const UnicodeString& name = u"AT_LOGICTREE", int32_t priority = 16)
        : TVAQAsyncTaskBase(1, nullptr, name) {
        SetPriority(priority);
        if (service)
            SetService(service);
    }
    void Prepare() override { prepareThread = Platform::GetCurrentThreadId(); }
    void Execute() override {
        executeThread = Platform::GetCurrentThreadId();
        policy = sched_getscheduler(0);
        runStarts.push_back(g_now.load());
        const int n = ++executes;
        if (n == holdRun)
            while (!IsCancelled())
                std::this_thread::yield();
        if (IsCancelled())
            sawCancel = true;
    }
    bool ProcessResult() override {
        processThread = Platform::GetCurrentThreadId();
        ++results;
        return true;
    }

    std::atomic<int> executes{0};
    std::atomic<int> results{0};
    std::atomic<bool> sawCancel{false};
    std::atomic<int> holdRun{0};
    std::atomic<int> policy{-1};
    std::vector<int64_t> runStarts; // worker; read after the result arrived
    std::atomic<uint32_t> prepareThread{0}, executeThread{0}, processThread{0};
};

class AsyncExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetMainThread();
        g_now = 0;
        Vaqasync_ns::SetAsyncClock({[] { return g_now.load(); },
                                    [](int64_t ms) {
                                        g_now += ms;
                                        std::this_thread::yield();
                                    }});
    }
    void TearDown() override { Vaqasync_ns::SetAsyncClock({}); }

    // Handles the main thread's messages and calls until the task has so many results.
    static void PumpUntil(TCountTask& task, int results) {
        while (task.results.load() < results) {
            ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
            Platform::ProcessMessages();
        }
    }

    vaqtest::TWatchdog watchdog;
};

TEST_F(AsyncExecTest, TwoDelayedStartsRunOnceAnIntervalAfterTheSecond) {
    TVAQAsynchServiceBase service;
    TCountTask task(&service);
    task.SetInterval(200);
    task.Start(false);
    g_now = 100;
    task.Start(false);
    EXPECT_EQ(task.GetDueTime(), 300);
    g_now = 299;
    service.Cycle();
    EXPECT_EQ(task.executes.load(), 0);
    g_now = 300;
    PumpUntil(task, 1); // the cycle queues the due start
    EXPECT_EQ(task.executes.load(), 1);
    EXPECT_EQ(task.runStarts, std::vector<int64_t>{300});
    EXPECT_EQ(task.GetDueTime(), 0);
    EXPECT_EQ(service.NextDue(), 0);
}

TEST_F(AsyncExecTest, StartsWhileUpdatingRunOnceAtTheOutermostEnd) {
    TVAQAsynchServiceBase service;
    TCountTask task(&service);
    task.BeginUpdate();
    task.Start(false);
    task.BeginUpdate();
    task.Start(false);
    task.EndUpdate();
    EXPECT_TRUE(task.GetExecutor()->IsCancelled()); // nothing triggered yet
    task.EndUpdate();
    PumpUntil(task, 1);
    EXPECT_EQ(task.executes.load(), 1);
    // An update without a start starts nothing.
    task.BeginUpdate();
    task.EndUpdate();
    EXPECT_EQ(task.GetUpdateCount(), 0);
    EXPECT_TRUE(task.GetExecutor()->IsCancelled());
    task.EndUpdate(); // below 0 stays 0
    EXPECT_EQ(task.GetUpdateCount(), 0);
}

TEST_F(AsyncExecTest, ATriggerDuringARunCancelsItAndRunsAgain) {
    TVAQAsynchServiceBase service;
    TCountTask task(&service);
    task.holdRun = 1;
    task.Start(false);
    while (task.executes.load() < 1)
        std::this_thread::yield();
    task.Start(false); // cancels the running work, waits for it, triggers anew
    PumpUntil(task, 1);
    EXPECT_TRUE(task.sawCancel.load());
    EXPECT_EQ(task.executes.load(), 2);
    Platform::ProcessMessages();
    EXPECT_EQ(task.results.load(), 1);
}

TEST_F(AsyncExecTest, WaitResultHandsTheResultToTheWaiter) {
    TVAQAsynchServiceBase service;
    TCountTask task(&service);
    task.Start(false);
    EXPECT_TRUE(task.WaitResult(-1));
    EXPECT_EQ(task.results.load(), 1);
    EXPECT_EQ(task.processThread.load(), Platform::GetCurrentThreadId());
    EXPECT_EQ(Platform::RemoveQueuedCalls(task.GetExecutor()), 0u);
    Platform::ProcessMessages();
    EXPECT_EQ(task.results.load(), 1);
    task.Cancel();
    EXPECT_TRUE(task.WaitResult(5)); // cancelled: nothing to wait for
}

TEST_F(AsyncExecTest, ASynchronousStartRunsEveryHookOnTheCaller) {
    TVAQAsynchServiceBase service;
    TCountTask task(&service);
    Vaqasync_ns::IVAQAsyncExec* const borrowed = task.GetExecutor();
    EXPECT_TRUE(task.Start(true));
    const uint32_t me = Platform::GetCurrentThreadId();
    EXPECT_EQ(task.prepareThread.load(), me);
    EXPECT_EQ(task.executeThread.load(), me);
    EXPECT_EQ(task.processThread.load(), me);
    EXPECT_EQ(task.GetExecutor(), borrowed);
    // Without a service the synchronous start still runs.
    TCountTask alone(nullptr);
    EXPECT_TRUE(alone.Start(true));
    EXPECT_FALSE(alone.Start(false));
}

TEST_F(AsyncExecTest, TheCycleRunsWhileAnExecutorIsLent) {
    TVAQAsynchServiceBase service;
    EXPECT_FALSE(service.CycleRunning());
    {
        TCountTask task(&service);
        EXPECT_TRUE(service.CycleRunning());
        ASSERT_EQ(service.ExecutorCount(), 2u);
        EXPECT_EQ(service.Executor(0)->Name(), u"RODUROV0");
        EXPECT_EQ(service.Executor(1)->Name(), u"RODUROV1");
        EXPECT_EQ(service.Executor(0)->GetThreadName(), "RODUROV0-T(AT_LOGICTREE)");
        EXPECT_EQ(service.Executor(1)->GetThreadName(), "RODUROV1-T(ASYNC_SVC_CYCLE)");
    }
    EXPECT_FALSE(service.CycleRunning());
    TCountTask again(&service);
    EXPECT_TRUE(service.CycleRunning());
    EXPECT_EQ(service.ExecutorCount(), 2u); // the free executor is lent again
    EXPECT_EQ(service.GetExecutor(2), nullptr);
    TVAQAsyncTaskBase otherKind(2, &service, u"OTHER");
    EXPECT_EQ(otherKind.GetExecutor(), nullptr);
    EXPECT_FALSE(otherKind.Start(false));
    service.Reserve(1, 4);
    EXPECT_EQ(service.ExecutorCount(), 4u);
    EXPECT_EQ(service.Executor(3)->Name(), u"RODUROV3");
}

TEST_F(AsyncExecTest, PriorityIndexSetsTheWorkerScheduling) {
    struct TCase {
        int32_t index;
        int policy;
    };
    for (const TCase c : {TCase{0, SCHED_IDLE}, TCase{16, SCHED_OTHER}, TCase{8, SCHED_OTHER}}) {
        SCOPED_TRACE(c.index);
        TVAQAsynchServiceBase service;
        TCountTask task(&service, u"PRIO", c.index);
        task.Start(false);
        PumpUntil(task, 1);
        EXPECT_EQ(task.policy.load(), c.policy);
    }
}

TEST_F(AsyncExecTest, CallsOutOfPlaceAreHarmless) {
    Vaqasync_ns::TVAQAsynchExecBase executor(u"LOOSE");
    executor.Trigger();
    EXPECT_FALSE(executor.Cancel());
    EXPECT_FALSE(executor.WaitResult(0));
    EXPECT_FALSE(executor.Done());
    EXPECT_FALSE(executor.Release());
    EXPECT_TRUE(executor.Acquire());
    EXPECT_TRUE(executor.Release());
    EXPECT_FALSE(executor.Release());
    Vaqasync_ns::IVAQAsyncExec* dummy = Vaqasync_ns::GetDummyExecutor();
    EXPECT_FALSE(dummy->IsCancelled());
    EXPECT_TRUE(dummy->Cancel());
    EXPECT_FALSE(dummy->WaitResult(-1));
}

// A task that goes while its result waits in the main thread's queue takes the result with it.
TEST_F(AsyncExecTest, ATaskDestroyedWithItsResultQueuedGetsNoResult) {
    TVAQAsynchServiceBase service;
    auto task = std::make_unique<TCountTask>(&service);
    task->Start(false);
    while (task->executes.load() < 1)
        std::this_thread::yield();
    ASSERT_TRUE(Platform::WaitMessage(kWaitMs)); // the result is queued
    Vaqasync_ns::IVAQAsyncExec* executor = task->GetExecutor();
    task.reset();
    EXPECT_EQ(Platform::RemoveQueuedCalls(executor), 0u);
    Platform::ProcessMessages();
}

// A run that throws is reported on the main thread and the executor serves the next trigger.
TEST_F(AsyncExecTest, AFailedRunIsReportedAndTheExecutorGoesOn) {
    class TThrowTask : public TCountTask {
    public:
        using TCountTask::TCountTask;
        void Execute() override {
            TCountTask::Execute();
            if (executes.load() == 1)
                throw std::runtime_error("work failed");
        }
    };
    TVAQAsynchServiceBase service;
    TThrowTask task(&service);
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    task.Start(false);
    while (task.executes.load() < 1)
        std::this_thread::yield();
    ASSERT_TRUE(Platform::WaitMessage(kWaitMs)); // the report is queued, not synchronised
    Platform::ProcessMessages();
    task.Start(false);
    PumpUntil(task, 1);
    EXPECT_EQ(task.executes.load(), 2);
}

} // namespace

} // namespace asyncexectests
