// The data library's job interface carried out by the threads service's job queue.
#include "Shared/Services/VAQDataJobsAdapter.h"

#include <memory>
#include <utility>

namespace Vaqsvc_threads {

namespace {

// Longest pause between two looks at a bundle; the end of the bundle's last job ends a wait early.
constexpr uint32_t kWaitSleepMs = 1;

class TFunctionJob : public IThreadedJob {
public:
    explicit TFunctionJob(std::function<void()> work) : work_(std::move(work)) {}
    void DoTheWork() override { work_(); }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("TDataJob"); }

private:
    std::function<void()> work_;
};

} // namespace

uint32_t TDataJobsAdapter::NewBundle() {
    return queue_->NewBundle();
}

bool TDataJobsAdapter::Push(uint32_t bundle, std::function<void()> job) {
    if (!job)
        return false;
    auto wrapped = std::make_unique<TFunctionJob>(std::move(job));
    if (!queue_->Push(wrapped.get(), bundle))
        return false;  // refused: the job stays here
    wrapped.release(); // the pool frees it after its run
    return true;
}

void TDataJobsAdapter::WaitForBundle(uint32_t bundle, std::atomic<int32_t>* counter) {
    queue_->WaitForBundle(bundle, kWaitSleepMs, counter);
}

void ConnectDataJobs(IJobQueue* queue) {
    if (!queue)
        return;
    auto* adapter = new TDataJobsAdapter(queue);
    Bo_ns::IDataJobQueue* previous = Bo_ns::detail::DataJobQueueSlot().exchange(adapter);
    // A service started again over a queue of its own replaces its earlier adapter.
    if (auto* old = dynamic_cast<TDataJobsAdapter*>(previous))
        delete old;
}

void DisconnectDataJobs(IJobQueue* queue) {
    Bo_ns::IDataJobQueue* current = Bo_ns::GetDataJobQueue();
    auto* adapter = dynamic_cast<TDataJobsAdapter*>(current);
    if (!adapter || adapter->GetQueue() != queue)
        return;
    if (Bo_ns::detail::DataJobQueueSlot().compare_exchange_strong(current, nullptr))
        delete adapter;
}

} // namespace Vaqsvc_threads
