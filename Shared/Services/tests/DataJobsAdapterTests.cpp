// Tests of the adapter that runs the data library's jobs on the threads service's job queue.
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "Shared/Services/tests/JobsTestSupport.h"
#include "TestSupport/BlockTreeFixture.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <optional>

// This file's own names, apart from those of the other test files built with it.
namespace datajobsadaptertests {

using namespace Vaqsvc_threads;
using namespace jobstest;

namespace {

// A job manager and a queue on it with the given number of workers, shut down in order.
struct TWorkerPool {
    explicit TWorkerPool(uint32_t workers) : manager(new TJobManager(workers)), queue(new TJobQueue(manager)) {}
    ~TWorkerPool() {
        queue->Free();
        manager->Free();
    }
    TJobManager* manager;
    TJobQueue* queue;
};

struct JobsDataAdapter : ::testing::Test {
    TWatchdog watchdog;
    void TearDown() override {
        Bo_ns::SetDataJobQueue(nullptr);
        SetServiceCommandLine(std::nullopt);
    }
};

} // namespace

TEST_F(JobsDataAdapter, JobsRunAndTheWaitEndsWhenTheBundleIsDone) {
    TWorkerPool pool(2);
    TDataJobsAdapter adapter(pool.queue);
    const uint32_t bundle = adapter.NewBundle();
    EXPECT_NE(bundle, 0u);
    std::atomic<int32_t> counter{0};
    std::atomic<int> runs{0};
    // Jobs that push and wait for a nested bundle each: the waiting workers run the nested jobs.
    for (int i = 0; i < 20; ++i) {
        counter.fetch_add(1);
        ASSERT_TRUE(adapter.Push(bundle, [&] {
            const uint32_t nested = adapter.NewBundle();
            std::atomic<int32_t> inner{0};
            for (int j = 0; j < 3; ++j) {
                inner.fetch_add(1);
                if (!adapter.Push(nested, [&] {
                        runs.fetch_add(1);
                        inner.fetch_sub(1);
                    })) {
                    runs.fetch_add(1);
                    inner.fetch_sub(1);
                }
            }
            adapter.WaitForBundle(nested, &inner);
            runs.fetch_add(1);
            counter.fetch_sub(1);
        }));
    }
    adapter.WaitForBundle(bundle, &counter);
    EXPECT_EQ(counter.load(), 0);
    EXPECT_EQ(runs.load(), 80);
    // An empty function and bundle 0 are refused; the caller keeps the work.
    EXPECT_FALSE(adapter.Push(bundle, {}));
    bool ran = false;
    EXPECT_FALSE(adapter.Push(0, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST_F(JobsDataAdapter, ServiceConnectsWhenStartedAndDisconnectsWhenStopped) {
    SetServiceCommandLine(std::vector<UnicodeString>{UnicodeString(u"-cpu:2")});
    TVAQServiceThreads service(nullptr);
    EXPECT_EQ(Bo_ns::GetDataJobQueue(), nullptr);
    ASSERT_TRUE(service.Init(nullptr, IVAQServiceThreads::GetServiceID()));
    auto* adapter = dynamic_cast<TDataJobsAdapter*>(Bo_ns::GetDataJobQueue());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetQueue(), service.GetJobQueue());
    std::atomic<int32_t> counter{1};
    const uint32_t bundle = adapter->NewBundle();
    ASSERT_TRUE(adapter->Push(bundle, [&] { counter.fetch_sub(1); }));
    adapter->WaitForBundle(bundle, &counter);
    EXPECT_EQ(counter.load(), 0);
    EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceThreads::GetServiceID()));
    EXPECT_EQ(Bo_ns::GetDataJobQueue(), nullptr);
}

TEST_F(JobsDataAdapter, ThreadedBinary32ReadGivesTheSameTreeOnAnyPool) {
    using namespace blocktree;
    TNode Source;
    Source.Fill();
    const uint32_t Flags = bffCRC | bffWideStrings;
    const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Source, Flags);
    for (uint32_t workers : {1u, 2u, 8u}) {
        SCOPED_TRACE(testing::Message() << "workers " << workers);
        TWorkerPool pool(workers);
        TDataJobsAdapter adapter(pool.queue);
        Bo_ns::SetDataJobQueue(&adapter);
        TNode Copy(nullptr, 0);
        Copy.SetChildFlags(TBinaryFilter32::BlockFlagReadJob);
        const TReadResult Read = ReadTree<TBinaryFilter32>(Bytes, Copy, Flags);
        Bo_ns::SetDataJobQueue(nullptr);
        ASSERT_EQ(Read.Code, 0) << Platform::Utf16ToUtf8(Read.Report);
        ExpectCopyOf(Copy, Source, true);
        EXPECT_EQ(WriteTree<TBinaryFilter32>(Copy, Flags), Bytes);
    }
}

} // namespace datajobsadaptertests
