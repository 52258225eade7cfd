// IDataJobQueue: the least job-queue interface the data library needs, wired to the program's one job queue by the
// application.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace Bo_ns {

// Bundles of jobs run by the program's worker pool. The application hands its job queue to the
// data library through SetDataJobQueue; without one every job runs on the calling thread.
class IDataJobQueue {
public:
    // A new bundle id, never 0.
    virtual uint32_t NewBundle() = 0;
    // Queues the job under the bundle; a worker runs it once. False when the queue refuses it:
    // the job was not queued and the caller runs it itself.
    virtual bool Push(uint32_t Bundle, std::function<void()> Job) = 0;
    // Returns once the counter has dropped below 1 and no job of the bundle waits or runs. The
    // waiting thread runs the bundle's waiting jobs itself, so nested waits cannot starve the pool.
    virtual void WaitForBundle(uint32_t Bundle, std::atomic<int32_t>* Counter) = 0;

protected:
    ~IDataJobQueue() = default;
};

// A bundle of jobs on a queue, or none without a queue. Leaving its scope waits for the bundle,
// also when an exception or a failed push ends the scope early: the jobs may use the frame that
// opened it.
class TDataJobBundle {
public:
    TDataJobBundle(IDataJobQueue* Queue, std::atomic<int32_t>* Counter)
        : FQueue(Queue), FBundle(Queue != nullptr ? Queue->NewBundle() : 0), FCounter(Counter) {}
    ~TDataJobBundle() {
        if (FQueue != nullptr)
            FQueue->WaitForBundle(FBundle, FCounter);
    }
    TDataJobBundle(const TDataJobBundle&) = delete;
    TDataJobBundle& operator=(const TDataJobBundle&) = delete;

    // Queues the job. False when there is no queue or it refused the job: the caller runs it.
    bool Push(std::function<void()> Job) { return FQueue != nullptr && FQueue->Push(FBundle, std::move(Job)); }

private:
    IDataJobQueue* FQueue;
    uint32_t FBundle;
    std::atomic<int32_t>* FCounter;
};

namespace detail {
inline std::atomic<IDataJobQueue*>& DataJobQueueSlot() noexcept {
    static std::atomic<IDataJobQueue*> Slot{nullptr};
    return Slot;
}
} // namespace detail

// The queue stays with the caller; set null before it goes away.
inline void SetDataJobQueue(IDataJobQueue* Queue) noexcept {
    detail::DataJobQueueSlot().store(Queue);
}
inline IDataJobQueue* GetDataJobQueue() noexcept {
    return detail::DataJobQueueSlot().load();
}

} // namespace Bo_ns
