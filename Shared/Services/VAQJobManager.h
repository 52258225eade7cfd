// The worker pool of the threads service: the job interface, the job manager and its worker threads.
#pragma once

#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace Vaqsvc_threads {

// The most workers one manager keeps: one bit of the 32-bit free mask each, bit 31 unused.
constexpr uint32_t kMaxWorkers = 31;

// One piece of work for the pool.
class IThreadedJob {
public:
    // Runs on a worker thread.
    virtual void DoTheWork() = 0;
    // Destroys the job object.
    virtual void Free() = 0;
    // True: the pool destroys the job with Free once DoTheWork has returned.
    virtual bool AutoFree() = 0;
    // The job's class name, for diagnostics.
    virtual AnsiString GetName() { return AnsiString("IThreadedJob"); }
    virtual ~IThreadedJob() = default;
};

// Told by a worker when a job handed over with a listener has ended and, when it answers AutoFree,
// has been destroyed. Called on the worker thread before the worker is free again.
class IJobListener {
public:
    virtual void JobFinished(uint32_t owner) = 0;

protected:
    ~IJobListener() = default;
};

class IJobManager {
public:
    virtual void Free() = 0;
    // Waits for a free worker and hands it the job: answers the worker's number (1-based), or 0.
    virtual int Acquire(IThreadedJob* job, uint32_t owner) = 0;
    // Gives a busy worker back to the pool. A bit that names no worker, or a worker that is
    // already free, is ignored and logged.
    virtual void Release(uint32_t workerBit) = 0;
    // Waits until every worker of the mask is free (bits that name no worker are not waited
    // for); sleepMs is the longest pause between two looks, and a released worker ends the pause
    // at once. Answers mask & free mask.
    virtual uint32_t WaitForFree(uint32_t mask, uint32_t sleepMs) = 0;
    virtual int GetCount() = 0;
    // Whether a worker runs a job that was handed over with this owner tag (never for tag 0).
    virtual bool IsOwnerBusy(uint32_t owner) = 0;
    virtual ~IJobManager() = default;

    // The hand-over in two steps, for the job queue: Reserve waits for a free worker and takes it
    // (its bit, or 0 when there are no workers); Assign hands the reserved worker a job, or
    // Release gives it back unused.
    virtual uint32_t Reserve() = 0;
    virtual bool Assign(uint32_t workerBit, IThreadedJob* job, uint32_t owner, IJobListener* listener) = 0;
};


// One worker thread of the pool.
class TJobber : public Platform::TThread {
public:
    // The thread starts at once; a thread the system refuses throws.
    TJobber(uint32_t ownBit, IJobManager* manager);
    ~TJobber() override;

    // Asks the thread to end and waits until it has.
    virtual void Stop();
    // Hands the idle worker a job and wakes it. Answers false, and keeps its current job, when
    // the worker still has one or the job is null; it never destroys a job.
    virtual bool SetJob(IThreadedJob* job, uint32_t owner = 0, IJobListener* listener = nullptr);
    // Runs when the thread ends; logs an exception that ended it.
    virtual void JobberTerminated(std::exception_ptr fatal);

    uint32_t OwnBit() const noexcept { return ownBit_; }
    // Runs one job on the calling thread as a worker runs it: an exception is logged, the job
    // destroyed when it answers AutoFree. Used by the worker loop and by a worker that waits.
    void RunAndFinish(IThreadedJob* job);
    // The worker that runs on the calling thread, or null.
    static TJobber* Current() noexcept;

protected:
    void Execute() override;

private:
    void FinishJob();
    void LogJobException(std::exception_ptr error);

    const uint32_t ownBit_;
    IJobManager* const manager_;
    Platform::TEvent wake_{false, false};
    std::mutex jobLock_;
    IThreadedJob* job_ = nullptr;
    uint32_t owner_ = 0;
    IJobListener* listener_ = nullptr;
};

struct TThreadInfo {
    TJobber* Jobber = nullptr;
    std::atomic<uint32_t> Owner{0};
};

// The fixed pool: up to 31 workers, each job going to the free worker with the lowest number.
class TJobManager : public IJobManager {
public:
    // Starts min(count, 31) workers. When the system refuses a thread, the workers already
    // started are stopped and a Platform::Exception is thrown.
    explicit TJobManager(uint32_t count);
    // Waits until no job runs any more, then stops every worker.
    ~TJobManager() override;
    TJobManager(const TJobManager&) = delete;
    TJobManager& operator=(const TJobManager&) = delete;

    void Free() override;
    int Acquire(IThreadedJob* job, uint32_t owner) override;
    void Release(uint32_t workerBit) override;
    uint32_t WaitForFree(uint32_t mask, uint32_t sleepMs) override;
    int GetCount() override { return static_cast<int>(count_); }
    bool IsOwnerBusy(uint32_t owner) override;
    uint32_t Reserve() override;
    bool Assign(uint32_t workerBit, IThreadedJob* job, uint32_t owner, IJobListener* listener) override;

    uint32_t GetFreeThreads();

    // Called before each worker thread starts, with the worker's index; tests make it throw to
    // stand for a system that refuses a thread. Null (the default) does nothing.
    static void SetWorkerStartHook(std::function<void(uint32_t)> hook);

private:
    // Index of a single bit that names a worker, or -1.
    int WorkerIndex(uint32_t workerBit) const noexcept;
    void StopWorkers();

    uint32_t count_ = 0;
    uint32_t allMask_ = 0;
    // Guards the free mask, the owners and the hand-over; a dispatcher that waits for a free
    // worker, and WaitForFree, sleep on freed_ (the free mask counts the free workers, as a
    // semaphore would).
    std::mutex lock_;
    std::condition_variable freed_;
    uint32_t freeMask_ = 0;
    std::vector<TThreadInfo> workers_;
};

} // namespace Vaqsvc_threads
