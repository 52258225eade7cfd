// Tests of the message dispatcher: sends across threads, posts, self-removing windows, main-thread calls, timers and
// exceptions.
#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace dispatchertests {

namespace {

using namespace std::chrono_literals;

constexpr int64_t kWaitMs = 10000; // bound of every single wait; the watchdog bounds the test

// Ends the test program instead of letting a dead-locked test hang CI.
class TWatchdog {
public:
    TWatchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> g(lock_);
              if (!cond_.wait_for(g, 60s, [this] { return done_; })) {
                  std::fprintf(stderr, "Dispatcher test dead-locked: watchdog fired\n");
                  std::abort();
              }
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard<std::mutex> g(lock_);
            done_ = true;
        }
        cond_.notify_all();
        thread_.join();
    }

private:
    std::mutex lock_;
    std::condition_variable cond_;
    bool done_ = false;
    std::thread thread_;
};

// A window of the calling thread that goes with the scope.
struct TWnd {
    explicit TWnd(TWndMethod proc) : wnd(AllocateHWnd(std::move(proc))) {}
    ~TWnd() { DeallocateHWnd(wnd); }
    TWnd(const TWnd&) = delete;
    TWnd& operator=(const TWnd&) = delete;
    HWND wnd;
};

// A thread that owns one window and runs its message loop until the window gets WM_CLOSE.
class TLoopThread {
public:
    explicit TLoopThread(TWndMethod proc) {
        std::promise<HWND> ready;
        thread_ = std::thread([&ready, proc = std::move(proc), this] {
            const HWND wnd = AllocateHWnd([proc](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                if (msg == WM_CLOSE) {
                    PostQuitMessage(7);
                    return 0;
                }
                return proc(w, msg, wp, lp);
            });
            threadId_ = Platform::GetCurrentThreadId();
            ready.set_value(wnd);
            exitCode_ = Platform::RunMessageLoop();
            DeallocateHWnd(wnd);
        });
        wnd = ready.get_future().get();
    }
    ~TLoopThread() {
        if (thread_.joinable())
            Stop();
    }
    int Stop() {
        EXPECT_TRUE(PostMessage(wnd, WM_CLOSE, 0, 0));
        thread_.join();
        return exitCode_;
    }
    uint32_t ThreadId() const { return threadId_; }
    HWND wnd = 0;

private:
    std::thread thread_;
    uint32_t threadId_ = 0;
    int exitCode_ = -1;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SetMainThread(); }
    void TearDown() override { Platform::SetMessageExceptionHandler(nullptr); }

    // Runs work on `workers` threads while this (the main) thread processes messages; each worker
    // reports its end through the main-thread call queue, which also wakes the loop.
    void RunWorkersWhileProcessing(int workers, const std::function<void(int)>& work) {
        int finished = 0; // main thread only
        std::vector<std::thread> threads;
        for (int i = 0; i < workers; ++i)
            threads.emplace_back([&, i] {
                work(i);
                Platform::QueueToMainThread([&finished] { ++finished; });
            });
        while (finished < workers) {
            if (!Platform::WaitMessage(kWaitMs)) {
                ADD_FAILURE() << "nothing arrived in time";
                break;
            }
            Platform::ProcessMessages();
        }
        for (auto& t : threads)
            t.join();
    }

    TWatchdog watchdog_;
};

// ---- sending ----

TEST_F(DispatcherTest, SendOnOwnThreadRunsDirectly) {
    uint32_t ranOn = 0;
    TWnd w([&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        ranOn = Platform::GetCurrentThreadId();
        return static_cast<LRESULT>(wp) + lp;
    });
    EXPECT_EQ(SendMessage(w.wnd, WM_USER, 40, 2), 42);
    EXPECT_EQ(ranOn, Platform::GetCurrentThreadId());
    LRESULT r = 0;
    EXPECT_TRUE(SendMessageTimeout(w.wnd, WM_USER, 1, 1, 0, &r));
    EXPECT_EQ(r, 2);
    EXPECT_FALSE(Platform::ProcessMessages()) << "a direct send leaves nothing queued";
}

TEST_F(DispatcherTest, SendAcrossThreadsWaitsForTheResult) {
    std::atomic<uint32_t> ranOn{0};
    TLoopThread owner([&](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
        ranOn = Platform::GetCurrentThreadId();
        return static_cast<LRESULT>(wp) * 2;
    });
    EXPECT_EQ(Platform::GetWindowThreadId(owner.wnd), owner.ThreadId());
    for (WPARAM i = 1; i <= 20; ++i)
        EXPECT_EQ(SendMessage(owner.wnd, WM_USER, i, 0), static_cast<LRESULT>(i * 2));
    EXPECT_EQ(ranOn.load(), owner.ThreadId());
    LRESULT r = 0;
    EXPECT_TRUE(SendMessageTimeout(owner.wnd, WM_USER, 5, 0, kWaitMs, &r));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(owner.Stop(), 7) << "RunMessageLoop answers the code of PostQuitMessage";
}

TEST_F(DispatcherTest, TwoThreadsSendingToEachOtherBothComplete) {
    constexpr int kRounds = 200;
    struct TSide {
        HWND wnd = 0;
        bool otherDone = false; // own thread only
        LRESULT sum = 0;
    };
    TSide sides[2];
    std::latch windowsReady(2);
    std::latch start(1);
    auto run = [&](int me) {
        TSide& side = sides[me];
        TWnd w([&side](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
            if (msg == WM_USER + 1)
                side.otherDone = true;
            return static_cast<LRESULT>(wp) + 1;
        });
        side.wnd = w.wnd;
        windowsReady.count_down();
        start.wait();
        const HWND other = sides[1 - me].wnd;
        for (int i = 0; i < kRounds; ++i)
            side.sum += SendMessage(other, WM_USER, static_cast<WPARAM>(i), 0);
        SendMessage(other, WM_USER + 1, 0, 0);
        // Keep answering until the other side has finished its sends too.
        while (!side.otherDone) {
            if (!Platform::WaitSentMessage(kWaitMs))
                break;
            Platform::ProcessSentMessages();
        }
    };
    std::thread a(run, 0), b(run, 1);
    windowsReady.wait();
    start.count_down();
    a.join();
    b.join();
    const LRESULT expected = static_cast<LRESULT>(kRounds) * (kRounds + 1) / 2;
    for (const TSide& s : sides) {
        EXPECT_TRUE(s.otherDone);
        EXPECT_EQ(s.sum, expected);
    }
}

// A sent message whose window goes, or whose owner thread ends, before it is handled releases
// the sender with 0 and never reaches the procedure.
TEST_F(DispatcherTest, SendIsReleasedWhenTheWindowOrItsThreadGoes) {
    for (const bool threadEnds : {true, false}) {
        SCOPED_TRACE(threadEnds ? "owner thread ends" : "window deallocated");
        std::atomic<int> calls{0};
        std::promise<HWND> ready;
        std::thread owner([&] {
            const HWND wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++calls, 99; });
            ready.set_value(wnd);
            EXPECT_TRUE(Platform::WaitSentMessage(kWaitMs));
            if (threadEnds)
                return; // the thread ends with the message pending
            DeallocateHWnd(wnd);
            Platform::ProcessMessages();
        });
        const HWND wnd = ready.get_future().get();
        EXPECT_EQ(SendMessage(wnd, WM_USER, 0, 0), 0);
        owner.join();
        EXPECT_EQ(calls.load(), 0);
        EXPECT_FALSE(IsWindow(wnd));
        EXPECT_EQ(SendMessage(wnd, WM_USER, 0, 0), 0);
        EXPECT_FALSE(SendMessageTimeout(wnd, WM_USER, 0, 0, 0, nullptr));
    }
}

TEST_F(DispatcherTest, SendTimeoutWithdrawsTheUntakenMessage) {
    std::atomic<int> calls{0};
    std::promise<HWND> ready;
    std::latch timedOut(1);
    std::thread owner([&] {
        const HWND wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
        ready.set_value(wnd);
        timedOut.wait(); // busy elsewhere: takes no message meanwhile
        Platform::ProcessMessages();
        DeallocateHWnd(wnd);
    });
    const HWND wnd = ready.get_future().get();
    LRESULT r = -1;
    EXPECT_FALSE(SendMessageTimeout(wnd, WM_USER, 0, 0, 1, &r));
    EXPECT_EQ(r, 0);
    timedOut.count_down();
    owner.join();
    EXPECT_EQ(calls.load(), 0) << "a withdrawn message must not run after its sender returned";
}

// ---- posting ----

TEST_F(DispatcherTest, PostIsFifoAndAFullQueueKeepsWhatItHolds) {
    std::vector<WPARAM> seen;
    auto record = [&](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT { return seen.push_back(wp), 0; };
    TWnd a(record), b(record);
    const size_t n = Platform::PostedMessageLimit;
    for (size_t i = 0; i < n; ++i)
        ASSERT_TRUE(PostMessage(i % 2 ? b.wnd : a.wnd, WM_USER, i, 0)) << i;
    EXPECT_EQ(Platform::GetLastPostError(), ERROR_SUCCESS);
    EXPECT_FALSE(PostMessage(a.wnd, WM_USER, n, 0));
    EXPECT_EQ(Platform::GetLastPostError(), ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_FALSE(PostThreadMessage(Platform::GetCurrentThreadId(), WM_USER, n, 0));
    EXPECT_EQ(Platform::GetLastPostError(), ERROR_NOT_ENOUGH_QUOTA);

    EXPECT_TRUE(Platform::ProcessMessages());
    ASSERT_EQ(seen.size(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(seen[i], i) << "out of order at " << i;
    EXPECT_TRUE(PostMessage(a.wnd, WM_USER, 0, 0)) << "room again once processed";
    Platform::ProcessMessages();
}

TEST_F(DispatcherTest, PostToAWindowOrThreadThatIsGoneFails) {
    HWND ended = 0;
    uint32_t endedThread = 0;
    std::thread([&] {
        ended = AllocateHWnd(nullptr);
        endedThread = Platform::GetCurrentThreadId();
    }).join();
    const HWND deallocated = AllocateHWnd(nullptr);
    DeallocateHWnd(deallocated);

    struct TCase {
        const char* name;
        std::function<bool()> post;
        uint32_t error;
    };
    const TCase cases[] = {
        {"deallocated window", [&] { return PostMessage(deallocated, WM_USER, 0, 0); }, ERROR_INVALID_WINDOW_HANDLE},
        {"no window", [] { return PostMessage(0, WM_USER, 0, 0); }, ERROR_INVALID_WINDOW_HANDLE},
        {"window of an ended thread", [&] { return PostMessage(ended, WM_USER, 0, 0); }, ERROR_INVALID_WINDOW_HANDLE},
        {"ended thread", [&] { return PostThreadMessage(endedThread, WM_USER, 0, 0); }, ERROR_INVALID_THREAD_ID},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.post());
        EXPECT_EQ(Platform::GetLastPostError(), c.error);
    }
    EXPECT_FALSE(IsWindow(ended));
    EXPECT_EQ(Platform::GetWindowThreadId(ended), 0u);
}

TEST_F(DispatcherTest, WindowDeallocatingItselfDuringDispatch) {
    std::vector<std::string> log;
    HWND created = 0;
    TWnd later([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return log.push_back("later"), 0; });
    const HWND self = AllocateHWnd([&](HWND wnd, UINT, WPARAM wp, LPARAM) -> LRESULT {
        log.push_back("self " + std::to_string(wp));
        DeallocateHWnd(wnd);
        created = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return log.push_back("created"), 0; });
        EXPECT_TRUE(PostMessage(created, WM_USER, 0, 0));
        return 0;
    });
    ASSERT_TRUE(PostMessage(self, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessage(self, WM_USER, 2, 0)); // dropped: the window is gone by then
    ASSERT_TRUE(PostMessage(later.wnd, WM_USER, 0, 0));
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(log, (std::vector<std::string>{"self 1", "later", "created"}));
    EXPECT_FALSE(IsWindow(self));
    EXPECT_EQ(SendMessage(self, WM_USER, 3, 0), 0);
    DeallocateHWnd(created);
}

// ---- main-thread calls ----

TEST_F(DispatcherTest, SynchronizeFromFourWorkersRunsEachCallOnTheMainThread) {
    constexpr int kCalls = 50;
    int counter = 0; // touched only on the main thread
    std::atomic<int> offMain{0};
    RunWorkersWhileProcessing(4, [&](int) {
        for (int i = 0; i < kCalls; ++i)
            Platform::Synchronize([&] {
                if (!Platform::IsMainThread())
                    ++offMain;
                ++counter;
            });
    });
    EXPECT_EQ(counter, 4 * kCalls);
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(DispatcherTest, SynchronizePropagatesTheException) {
    auto throwing = [] { throw std::runtime_error("sync failed"); };
    EXPECT_THROW(Platform::Synchronize(throwing), std::runtime_error) << "on the main thread";
    std::string caught;
    RunWorkersWhileProcessing(1, [&](int) {
        try {
            Platform::Synchronize(throwing);
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "sync failed");
}

// The main thread waits in a send to a worker whose procedure synchronizes with the main thread.
TEST_F(DispatcherTest, MainThreadSendAnswersTheWorkersSynchronize) {
    int onMain = 0;
    TLoopThread worker([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        Platform::Synchronize([&] { ++onMain; });
        return 5;
    });
    EXPECT_EQ(SendMessage(worker.wnd, WM_USER, 0, 0), 5);
    EXPECT_EQ(onMain, 1);
}

// ---- timers ----

TEST_F(DispatcherTest, TimerFiresThroughWaitMessage) {
    std::vector<WPARAM> fired;
    TWnd w([&](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_TIMER)
            fired.push_back(wp);
        return 0;
    });
    ASSERT_EQ(SetTimer(w.wnd, 7, 1), 7u);
    for (int i = 0; i < 100 && fired.empty(); ++i) {
        Platform::WaitMessage(kWaitMs);
        Platform::ProcessMessages();
    }
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), 7u);
    EXPECT_TRUE(KillTimer(w.wnd, 7));
    EXPECT_FALSE(KillTimer(w.wnd, 7));
    EXPECT_EQ(SetTimer(0, 7, 1), 0u);
}

// ---- exceptions ----

TEST_F(DispatcherTest, ExceptionHandlerReceivesAThrowingProcedure) {
    struct TSeen {
        std::string what;
        HWND wnd = 0;
        UINT msg = 0;
        uint32_t thread = 0;
    };
    for (const bool sentFromWorker : {false, true}) {
        SCOPED_TRACE(sentFromWorker ? "sent from another thread" : "posted");
        std::vector<TSeen> seen;
        Platform::SetMessageExceptionHandler([&](std::exception_ptr e, HWND wnd, UINT msg) {
            TSeen s{"", wnd, msg, Platform::GetCurrentThreadId()};
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                s.what = x.what();
            }
            seen.push_back(s);
        });
        int after = 0;
        TWnd w([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_USER + 3)
                throw std::runtime_error("procedure failed");
            return ++after, 1;
        });
        if (sentFromWorker) {
            LRESULT r = -1;
            RunWorkersWhileProcessing(1, [&](int) { r = SendMessage(w.wnd, WM_USER + 3, 0, 0); });
            EXPECT_EQ(r, 0);
        } else {
            ASSERT_TRUE(PostMessage(w.wnd, WM_USER + 3, 0, 0));
            ASSERT_TRUE(PostMessage(w.wnd, WM_USER, 0, 0));
            EXPECT_NO_THROW(Platform::ProcessMessages());
            EXPECT_EQ(after, 1) << "the loop goes on after the exception";
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].what, "procedure failed");
        EXPECT_EQ(seen[0].wnd, w.wnd);
        EXPECT_EQ(seen[0].msg, WM_USER + 3);
        EXPECT_EQ(seen[0].thread, Platform::GetCurrentThreadId()) << "reported on the owner thread";
    }
}

TEST_F(DispatcherTest, DefaultExceptionHandlerWritesTheDebugOutput) {
    std::vector<std::u16string> lines;
    Platform::SetDebugOutputCapture([&](std::u16string_view text) { lines.emplace_back(text); });
    {
        TWnd w([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("boom"); });
        ASSERT_TRUE(PostMessage(w.wnd, WM_USER, 0, 0));
        Platform::ProcessMessages();
    }
    Platform::SetDebugOutputOff();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"Exception in window procedure"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"boom"), std::u16string::npos);
}

} // namespace

} // namespace dispatchertests

namespace dispatchertests {

// ---- withdrawing queued work and waking a foreign loop ----

// Workers queue calls of two owners and post two message numbers to one window; the main thread
// withdraws one owner's calls and one number's messages and must see only the others run.
TEST_F(DispatcherTest, RemoveQueuedCallsAndPostedMessagesTakeOnlyTheirs) {
    int ownerA = 0, ownerB = 0;
    std::atomic<int> ranA{0}, ranB{0}, ranFree{0};
    std::vector<UINT> received;
    TWnd w([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        received.push_back(msg);
        return 0;
    });
    TWnd other([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        received.push_back(msg + 0x100);
        return 0;
    });
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 25; ++k) {
                Platform::QueueToMainThread([&] { ++ranA; }, &ownerA);
                Platform::QueueToMainThread([&] { ++ranB; }, &ownerB);
                Platform::QueueToMainThread([&] { ++ranFree; });
                EXPECT_TRUE(PostMessage(w.wnd, WM_USER + 1, 0, 0));
                EXPECT_TRUE(PostMessage(w.wnd, WM_USER + 2, 0, 0));
                EXPECT_TRUE(PostMessage(other.wnd, WM_USER + 1, 0, 0));
            }
        });
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(Platform::RemoveQueuedCalls(&ownerA), 100u);
    EXPECT_EQ(Platform::RemoveQueuedCalls(&ownerA), 0u);
    EXPECT_EQ(Platform::RemoveQueuedCalls(nullptr), 0u);
    EXPECT_EQ(Platform::RemovePostedMessages(w.wnd, WM_USER + 1), 100u);
    EXPECT_EQ(Platform::RemovePostedMessages(0xDEAD, WM_USER + 1), 0u);
    Platform::ProcessMessages();
    EXPECT_EQ(ranA.load(), 0);
    EXPECT_EQ(ranB.load(), 100);
    EXPECT_EQ(ranFree.load(), 100);
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_USER + 1), 0);
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_USER + 2), 100);
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_USER + 0x101), 100);
}

// The hook is told of every kind of work queued for the main thread from any thread, and of
// nothing queued for another thread.
TEST_F(DispatcherTest, MainThreadWakeHookHearsEverythingQueuedForTheMainThread) {
    std::atomic<int> wakes{0};
    Platform::SetMainThreadWakeHook([&] { ++wakes; });
    struct TUnhook {
        ~TUnhook() { Platform::SetMainThreadWakeHook(nullptr); }
    } unhook;
    TWnd w([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 5; });
    TLoopThread loop([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });

    std::thread worker([&] {
        EXPECT_TRUE(PostMessage(w.wnd, WM_USER, 0, 0)); // posted
        Platform::QueueToMainThread([] {}, &wakes);     // queued call
        EXPECT_TRUE(PostThreadMessage(Platform::MainThreadId(), WM_USER, 0, 0));
        const int before = wakes.load();
        EXPECT_TRUE(PostMessage(loop.wnd, WM_USER, 0, 0)); // another thread's window
        EXPECT_EQ(wakes.load(), before);
    });
    worker.join();
    EXPECT_EQ(wakes.load(), 3);
    EXPECT_EQ(SetTimer(w.wnd, 3, 10), 3u);
    EXPECT_EQ(wakes.load(), 4);
    // A Synchronize call and a sent message from a worker wake the hook, whose loop then answers them.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        Platform::Synchronize([] {});
        EXPECT_EQ(SendMessage(w.wnd, WM_USER, 0, 0), 5);
        done = true;
    });
    while (!done.load()) {
        Platform::WaitMessage(kWaitMs);
        Platform::ProcessMessages();
    }
    sender.join();
    EXPECT_GE(wakes.load(), 6);
    Platform::SetMainThreadWakeHook(nullptr);
    const int before = wakes.load();
    Platform::QueueToMainThread([] {});
    EXPECT_EQ(wakes.load(), before);
    Platform::ProcessMessages();
    KillTimer(w.wnd, 3);
}

TEST_F(DispatcherTest, NextTimerDueMsTellsTheNearestTimer) {
    TWnd w([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_EQ(Platform::NextTimerDueMs(), -1);
    ASSERT_EQ(SetTimer(w.wnd, 1, 60000), 1u);
    ASSERT_EQ(SetTimer(w.wnd, 2, 30000), 2u);
    const int64_t due = Platform::NextTimerDueMs();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 30000);
    KillTimer(w.wnd, 2);
    EXPECT_GT(Platform::NextTimerDueMs(), 30000);
    KillTimer(w.wnd, 1);
    EXPECT_EQ(Platform::NextTimerDueMs(), -1);
}

// ---- the message clock ----

// A stepped message clock for the scope; the steady clock again after it.
class TSteppedClock {
public:
    TSteppedClock() {
        Platform::SetMessageClock([this] { return now.load(); });
    }
    ~TSteppedClock() { Platform::SetMessageClock(nullptr); }
    void Step(int64_t ms) { now.fetch_add(ms); }
    std::atomic<int64_t> now{5000000};
};

class DispatcherClockTest : public DispatcherTest {};

TEST_F(DispatcherClockTest, TimersFollowTheSteppedClock) {
    TSteppedClock clock;
    int fired = 0;
    TWnd w([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        fired += msg == WM_TIMER;
        return 0;
    });
    ASSERT_EQ(SetTimer(w.wnd, 1, 100), 1u);
    EXPECT_EQ(Platform::NextTimerDueMs(), 100);
    clock.Step(99);
    EXPECT_EQ(Platform::NextTimerDueMs(), 1);
    Platform::ProcessMessages();
    TMsg msg;
    EXPECT_FALSE(PeekMessage(msg, false));
    EXPECT_EQ(fired, 0) << "not due at 99 ms";
    clock.Step(1);
    EXPECT_EQ(Platform::NextTimerDueMs(), 0);
    EXPECT_TRUE(Platform::WaitMessage(0)) << "a due timer is pending";
    Platform::ProcessMessages();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Platform::NextTimerDueMs(), 100) << "the next turn counts from the clock's reading";
    Platform::ProcessMessages();
    EXPECT_EQ(fired, 1);
    clock.Step(250); // a late turn fires once, not once per missed interval
    Platform::ProcessMessages();
    EXPECT_EQ(fired, 2);
    KillTimer(w.wnd, 1);
}

TEST_F(DispatcherClockTest, WorkersPostAndSetTimersWhileTheClockSteps) {
    TSteppedClock clock;
    constexpr int kPosts = 2000;
    int received = 0;
    int timers = 0;
    TWnd w([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        received += msg == WM_USER;
        timers += msg == WM_TIMER;
        return 0;
    });
    ASSERT_EQ(SetTimer(w.wnd, 9, 5), 9u);
    RunWorkersWhileProcessing(2, [&](int i) {
        for (int n = 0; n < kPosts; ++n) {
            while (!PostMessage(w.wnd, WM_USER, 0, 0))
                std::this_thread::yield(); // the queue is full: the main thread is behind
            if (i == 1 && n % 100 == 0)
                SetTimer(w.wnd, 10, 7); // reads the clock on the worker
            if (n % 10 == 0)
                clock.Step(1);
        }
    });
    Platform::ProcessMessages();
    EXPECT_EQ(received, 2 * kPosts);
    EXPECT_GT(timers, 0);
    KillTimer(w.wnd, 9);
    KillTimer(w.wnd, 10);
}

} // namespace dispatchertests
