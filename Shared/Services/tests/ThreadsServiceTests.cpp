// Tests of the threads service: the worker count, the job manager and its workers, start-up and shut-down.
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "Shared/Services/tests/JobsTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <system_error>

// This file's own names, apart from those of the other test files built with it.
namespace threadsservicetests {

using namespace Vaqsvc_threads;
using namespace jobstest;

namespace {

struct TCountCase {
    std::vector<const char16_t*> args;
    uint32_t processors;
    uint32_t expected;
};

std::vector<UnicodeString> Args(const std::vector<const char16_t*>& raw) {
    std::vector<UnicodeString> args;
    for (const char16_t* a : raw)
        args.emplace_back(a);
    return args;
}

} // namespace

TEST(ThreadsWorkerCount, SwitchOrProcessorsClampedToTwoToThirtyOne) {
    const TCountCase cases[] = {
        {{u"-cpu", u"1"}, 8, 2},
        {{u"-cpu:64"}, 8, 31},
        {{u"-cpu4"}, 8, 4},
        {{u"/CPU:8"}, 2, 8},
        {{u"-cpu:abc"}, 8, 2},
        {{u"-cpu:-3"}, 8, 31},
        {{u"-cpu"}, 8, 2},
        {{u"-cpu", u"-debug"}, 8, 2},     // the next argument is a switch, not a value
        {{u"-x", u"/Cpu", u"12"}, 8, 12}, // value in the next argument, any case
        {{u"-cpu:4x"}, 8, 2},             // not a whole number
        {{u"-cpu:99999999999"}, 8, 2},    // beyond 32 bits: not a number
        {{u"-cpu:31"}, 8, 31},
        {{u"-cpu:32"}, 8, 31},
        {{}, 8, 8},
        {{}, 1, 2},
        {{}, 0, 2},
        {{}, 64, 31},
        {{u"-other", u"4"}, 6, 6},
    };
    for (const TCountCase& c : cases) {
        const std::vector<UnicodeString> args = Args(c.args);
        std::string shown;
        for (const UnicodeString& a : args)
            shown += a.ToUtf8() + " ";
        EXPECT_EQ(WorkerCountFromCommandLine(args, c.processors), c.expected)
            << shown << "with " << c.processors << " processors";
    }
}

// ---- The job manager ----------------------------------------------------------------------------

struct ThreadsJobManager : ::testing::Test {
    TWatchdog watchdog;
};

TEST_F(ThreadsJobManager, CountIsClampedBeforeTheMaskIsMade) {
    const uint32_t counts[] = {31, 32, 40};
    for (uint32_t n : counts) {
        TJobManager* manager = new TJobManager(n);
        EXPECT_EQ(manager->GetCount(), 31) << n;
        EXPECT_EQ(manager->GetFreeThreads(), 0x7FFFFFFFu) << n;
        manager->Free();
    }
    TJobManager* empty = new TJobManager(0);
    TJobLog log;
    TTestJob job(log, {}, false);
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->Acquire(&job, 1), 0);
    EXPECT_EQ(log.runs.load(), 0);
    empty->Free();
}

TEST_F(ThreadsJobManager, LowestFreeWorkerTakesEachJob) {
    TJobManager* manager = new TJobManager(3);
    TJobLog log;
    TGate gate1, gate2, gate3;
    TCountdown started(2);
    std::string name1;
    auto* job1 = new TTestJob(log, [&] {
        name1 = Platform::GetCurrentThreadName();
        started.CountDown();
        gate1.Wait();
    });
    auto* job2 = new TTestJob(log, [&] {
        started.CountDown();
        gate2.Wait();
    });
    EXPECT_EQ(manager->Acquire(job1, 5), 1);
    EXPECT_EQ(manager->Acquire(job2, 6), 2);
    ASSERT_TRUE(started.WaitFor());
    EXPECT_EQ(name1, "VAQJobber1");
    EXPECT_EQ(manager->GetFreeThreads(), 0x4u);
    EXPECT_TRUE(manager->IsOwnerBusy(5));
    EXPECT_TRUE(manager->IsOwnerBusy(6));
    EXPECT_FALSE(manager->IsOwnerBusy(7));

    gate1.Open();
    EXPECT_EQ(manager->WaitForFree(0x1, 1), 0x1u);
    EXPECT_FALSE(manager->IsOwnerBusy(5));
    EXPECT_EQ(log.frees.load(), 1); // finished before the worker was released
    EXPECT_EQ(manager->Acquire(new TTestJob(log, [&] { gate3.Wait(); }), 8), 1);

    gate2.Open();
    gate3.Open();
    manager->Free();
    EXPECT_EQ(log.runs.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
    EXPECT_EQ(log.live.load(), 0);
}

TEST_F(ThreadsJobManager, OwnerZeroIsNeverBusy) {
    TJobManager* manager = new TJobManager(2);
    TJobLog log;
    TGate gate;
    TCountdown started(1);
    ASSERT_EQ(manager->Acquire(new TTestJob(log,
                                            [&] {
                                                started.CountDown();
                                                gate.Wait();
                                            }),
                               0),
              1);
    ASSERT_TRUE(started.WaitFor());
    EXPECT_FALSE(manager->IsOwnerBusy(0));
    gate.Open();
    manager->Free();
}

TEST_F(ThreadsJobManager, AcquireBlocksWhileEveryWorkerIsBusy) {
    TJobManager* manager = new TJobManager(2);
    TJobLog log;
    TGate gate;
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(manager->Acquire(new TTestJob(log, [&] { gate.Wait(); }), 1), 0);
    auto third = std::async(std::launch::async, [&] { return manager->Acquire(new TTestJob(log), 2); });
    EXPECT_EQ(third.wait_for(50ms), std::future_status::timeout);
    gate.Open();
    ASSERT_EQ(third.wait_for(kBounded), std::future_status::ready);
    const int worker = third.get();
    EXPECT_TRUE(worker == 1 || worker == 2);
    manager->Free();
    EXPECT_EQ(log.runs.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
}

TEST_F(ThreadsJobManager, ExceptionOfAJobIsLoggedAndTheWorkerGoesOn) {
    TLogCapture capture;
    TJobManager* manager = new TJobManager(2);
    TJobLog log;
    struct TThrowCase {
        std::function<void()> work;
        const char16_t* logged;
    };
    const TThrowCase cases[] = {
        {[] { throw Platform::Exception(u"boom"); }, u" 00000001) Exception: boom"},
        {[] { throw std::runtime_error("bang"); }, u" 00000001) Exception: bang"},
        {[] { throw 42; }, u" 00000001) Exception: ?"},
    };
    for (const TThrowCase& c : cases) {
        ASSERT_EQ(manager->Acquire(new TTestJob(log, c.work), 1), 1);
        manager->WaitForFree(0x3, 1);
        EXPECT_TRUE(capture.Contains(c.logged)) << Platform::Utf16ToUtf8(c.logged);
    }
    EXPECT_EQ(log.runs.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
    EXPECT_TRUE(capture.Contains(u"Thread(")); // the jobber's address comes first
    // The same worker takes the next job, which runs normally.
    std::atomic<bool> ran{false};
    ASSERT_EQ(manager->Acquire(new TTestJob(log, [&] { ran = true; }), 1), 1);
    manager->WaitForFree(0x3, 1);
    EXPECT_TRUE(ran.load());
    manager->Free();
}

TEST_F(ThreadsJobManager, ReleaseOfAFreeOrForeignBitIsIgnoredAndLogged) {
    TLogCapture capture;
    TJobManager* manager = new TJobManager(3);
    TJobLog log;
    TGate gate;
    TCountdown started(1);
    ASSERT_EQ(manager->Acquire(new TTestJob(log,
                                            [&] {
                                                started.CountDown();
                                                gate.Wait();
                                            }),
                               9),
              1);
    ASSERT_TRUE(started.WaitFor());
    ASSERT_EQ(manager->GetFreeThreads(), 0x6u);

    const uint32_t bogus[] = {0x0, 0x2 /* free */, 0x4 /* free */, 0x8 /* no worker */, 0x80000000u,
                              0x3 /* two bits */};
    for (uint32_t bit : bogus) {
        manager->Release(bit);
        EXPECT_EQ(manager->GetFreeThreads(), 0x6u) << std::hex << bit;
        EXPECT_TRUE(
            capture.Contains(Platform::Format(u"TJobManager::Release - ignored release of worker bit %08x", bit)))
            << std::hex << bit;
    }
    // The busy worker still counts as busy: the next two jobs go to workers 2 and 3, not 1.
    EXPECT_TRUE(manager->IsOwnerBusy(9));
    EXPECT_EQ(manager->Acquire(new TTestJob(log, [&] { gate.Wait(); }), 1), 2);
    EXPECT_EQ(manager->Acquire(new TTestJob(log, [&] { gate.Wait(); }), 1), 3);
    gate.Open();
    manager->Free();
    EXPECT_EQ(log.runs.load(), 3);
    EXPECT_EQ(log.frees.load(), 3);
}

TEST_F(ThreadsJobManager, FreeWaitsForRunningJobsThenStopsTheWorkers) {
    TJobManager* manager = new TJobManager(2);
    TJobLog log;
    TGate gate;
    TCountdown started(2);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(manager->Acquire(new TTestJob(log,
                                                [&] {
                                                    started.CountDown();
                                                    gate.Wait();
                                                }),
                                   1),
                  0);
    ASSERT_TRUE(started.WaitFor());
    auto freeing = std::async(std::launch::async, [&] { manager->Free(); });
    EXPECT_EQ(freeing.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(log.frees.load(), 0);
    gate.Open();
    ASSERT_EQ(freeing.wait_for(kBounded), std::future_status::ready);
    EXPECT_EQ(log.runs.load(), 2);
    EXPECT_EQ(log.frees.load(), 2);
}

// ---- One worker ---------------------------------------------------------------------------------

namespace {

// Stands in for the manager of a single worker: records the releases.
struct TReleaseRecorder : IJobManager {
    void Free() override {}
    int Acquire(IThreadedJob*, uint32_t) override { return 0; }
    void Release(uint32_t bit) override {
        lastBit = bit;
        releases.fetch_add(1);
        released.CountDown();
    }
    uint32_t WaitForFree(uint32_t, uint32_t) override { return 0; }
    int GetCount() override { return 1; }
    bool IsOwnerBusy(uint32_t) override { return false; }
    uint32_t Reserve() override { return 0; }
    bool Assign(uint32_t, IThreadedJob*, uint32_t, IJobListener*) override { return false; }

    std::atomic<int> releases{0};
    std::atomic<uint32_t> lastBit{0};
    TCountdown released{1};
};

} // namespace

TEST_F(ThreadsJobManager, SetJobNeverReplacesOrFreesAJob) {
    TReleaseRecorder manager;
    TJobLog log, other;
    TGate gate;
    TCountdown started(1);
    auto* jobber = new TJobber(0x4, &manager);
    auto* second = new TTestJob(other);
    EXPECT_FALSE(jobber->SetJob(nullptr));
    ASSERT_TRUE(jobber->SetJob(new TTestJob(log, [&] {
        started.CountDown();
        gate.Wait();
    })));
    ASSERT_TRUE(started.WaitFor());
    EXPECT_FALSE(jobber->SetJob(second)); // busy: refused, and neither job is destroyed
    EXPECT_EQ(log.frees.load(), 0);
    EXPECT_EQ(other.frees.load(), 0);
    gate.Open();
    ASSERT_TRUE(manager.released.WaitFor());
    EXPECT_EQ(manager.lastBit.load(), 0x4u);
    EXPECT_EQ(log.frees.load(), 1);
    delete jobber;
    EXPECT_EQ(other.runs.load(), 0);
    EXPECT_EQ(other.frees.load(), 0);
    second->Free();
}

TEST_F(ThreadsJobManager, StopWaitsForTheRunningJobAndFreesItOnce) {
    TReleaseRecorder manager;
    TJobLog log;
    TGate gate;
    TCountdown started(1);
    auto* jobber = new TJobber(0x1, &manager);
    ASSERT_TRUE(jobber->SetJob(new TTestJob(log, [&] {
        started.CountDown();
        gate.Wait();
    })));
    ASSERT_TRUE(started.WaitFor());
    auto stopping = std::async(std::launch::async, [&] { jobber->Stop(); });
    EXPECT_EQ(stopping.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(log.frees.load(), 0);
    gate.Open();
    ASSERT_EQ(stopping.wait_for(kBounded), std::future_status::ready);
    EXPECT_EQ(log.runs.load(), 1);
    EXPECT_EQ(log.frees.load(), 1);
    EXPECT_EQ(manager.releases.load(), 1);
    delete jobber;
    EXPECT_EQ(log.frees.load(), 1);
    EXPECT_EQ(log.live.load(), 0);
}

// ---- The service --------------------------------------------------------------------------------

namespace {

struct TFacts : Vaqapp::IVAQProgramFacts {
    std::string ProgramPath() override { return "/opt/test/program"; }
    UnicodeString UserName() override { return UnicodeString(u"tester"); }
    UnicodeString HostName() override { return UnicodeString(u"host"); }
    uint32_t ProcessId() override { return 1234; }
    uint32_t ProcessorCount() override { return processors; }
    uint32_t processors = 8;
};

struct ThreadsService : ::testing::Test {
    TWatchdog watchdog;
    TFacts facts;
    Vaqapp::IVAQProgramFacts* previousFacts = nullptr;

    void SetUp() override { previousFacts = Vaqapp::SetProgramFacts(&facts); }
    void TearDown() override {
        Vaqapp::SetProgramFacts(previousFacts);
        SetServiceCommandLine(std::nullopt);
        TJobManager::SetWorkerStartHook(nullptr);
    }
};

} // namespace

TEST_F(ThreadsService, IdAndCreateAndDelete) {
    const Bo_ns::TVAQClassID expected{0x2E974EC1, 0x59A3, 0x4A8E, {0x99, 0x07, 0x80, 0x3F, 0x1D, 0x41, 0x96, 0x46}};
    EXPECT_TRUE(Bo_ns::IsSameClassID(*IVAQServiceThreads::GetServiceID(), expected));
    IVAQAppService* service = IVAQServiceThreads::Create(nullptr);
    ASSERT_NE(service, nullptr);
    auto* threads = dynamic_cast<IVAQServiceThreads*>(service);
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(threads->GetAppService(), service);
    EXPECT_EQ(threads->GetJobQueue(), nullptr); // not started
    EXPECT_EQ(service->GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND, 0u);
    EXPECT_TRUE(IVAQServiceThreads::Delete(service));
    EXPECT_TRUE(IVAQServiceThreads::Delete(nullptr));
}

TEST_F(ThreadsService, StartsWithTheCountOfTheSwitchOrTheProcessors) {
    struct TCase {
        std::vector<const char16_t*> args;
        uint32_t processors;
        int workers;
    };
    const TCase cases[] = {{{u"-cpu", u"3"}, 8, 3}, {{}, 5, 5}, {{}, 1, 2}, {{u"/CPU:64"}, 1, 31}};
    for (const TCase& c : cases) {
        SetServiceCommandLine(Args(c.args));
        facts.processors = c.processors;
        TVAQServiceThreads service(nullptr);
        ASSERT_TRUE(service.Init(nullptr, IVAQServiceThreads::GetServiceID()));
        ASSERT_NE(service.GetJobManager(), nullptr);
        ASSERT_NE(service.GetJobQueue(), nullptr);
        EXPECT_EQ(service.GetJobManager()->GetCount(), c.workers);

        // The pool works: a bundle runs and is waited for.
        IJobQueue* queue = service.GetJobQueue();
        TJobLog log;
        const uint32_t bundle = queue->NewBundle();
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(queue->Push(new TTestJob(log), bundle));
        queue->WaitForBundle(bundle, 1, nullptr);
        EXPECT_EQ(log.runs.load(), 10);
        EXPECT_EQ(log.frees.load(), 10);

        EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceThreads::GetServiceID()));
        EXPECT_EQ(service.GetJobManager(), nullptr);
        EXPECT_EQ(service.GetJobQueue(), nullptr);
        EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceThreads::GetServiceID())); // twice is harmless
    }
}

TEST_F(ThreadsService, StartUpAnswersFalseWhenAThreadCannotBeMade) {
    TLogCapture capture;
    SetServiceCommandLine(Args({u"-cpu:4"}));
    std::atomic<int> attempts{0};
    TJobManager::SetWorkerStartHook([&](uint32_t index) {
        attempts.fetch_add(1);
        if (index == 2)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    TVAQServiceThreads service(nullptr);
    EXPECT_FALSE(service.Init(nullptr, IVAQServiceThreads::GetServiceID()));
    EXPECT_EQ(attempts.load(), 3);
    EXPECT_EQ(service.GetJobManager(), nullptr);
    EXPECT_EQ(service.GetJobQueue(), nullptr);
    EXPECT_TRUE(
        capture.Contains(u"Could not start TVAQServiceThreads: TJobManager - could not start worker thread 3 of 4"));

    // Once threads can be made again, the start succeeds.
    TJobManager::SetWorkerStartHook(nullptr);
    EXPECT_TRUE(service.Init(nullptr, IVAQServiceThreads::GetServiceID()));
    EXPECT_EQ(service.GetJobManager()->GetCount(), 4);
    EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceThreads::GetServiceID()));
}

} // namespace threadsservicetests
