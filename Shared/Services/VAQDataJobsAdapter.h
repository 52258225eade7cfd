// The data library's job interface carried out by the threads service's job queue.
#pragma once

#include "Shared/Services/VAQJobQueue.h"
#include "VAQData/Core/DataJobsIntf.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Vaqsvc_threads {

// Hands the data library's jobs to the one job queue of the program: each function becomes an
// auto-free job of the bundle. The queue must outlive the adapter.
class TDataJobsAdapter : public Bo_ns::IDataJobQueue {
public:
    explicit TDataJobsAdapter(IJobQueue* queue) : queue_(queue) {}
    virtual ~TDataJobsAdapter() = default;
    TDataJobsAdapter(const TDataJobsAdapter&) = delete;
    TDataJobsAdapter& operator=(const TDataJobsAdapter&) = delete;

    uint32_t NewBundle() override;
    // False, with the function not run, when the queue refuses the job.
    bool Push(uint32_t bundle, std::function<void()> job) override;
    void WaitForBundle(uint32_t bundle, std::atomic<int32_t>* counter) override;

    IJobQueue* GetQueue() const noexcept { return queue_; }

private:
    IJobQueue* const queue_;
};

// Makes an adapter over the queue the data library's job queue.
void ConnectDataJobs(IJobQueue* queue);
// Takes the data library's job queue away and deletes it when it is the adapter over this queue;
// any other queue stays in place.
void DisconnectDataJobs(IJobQueue* queue);

} // namespace Vaqsvc_threads
