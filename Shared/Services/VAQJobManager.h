// The worker pool of the threads service: the job interface, the job manager and its worker threads.
#pragma once

#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace Vaqsvc_threads {

// The most workers one manager keeps: one bit of the 32-bit free mask each, bit 31 unused.
constexpr uint32_t kMaxWorkers = 31;

class TJobber;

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

// How long a thread that waits for a bundle keeps looking before it sleeps: long enough to catch
// the end of a bundle about to end even when a wake-up is slow on a busy machine, short enough to
// give the processor back soon. Idle workers do not look: they sleep until a job wakes them.
constexpr auto kSpinTime = std::chrono::microseconds(100);
// At most this many workers that just ran jobs count as looking for more (they look once more
// before they sleep, and a job pushed meanwhile wakes no other). One: a second one only fights the
// first for each job pushed, and a worker that takes jobs while more wait wakes the next itself.
constexpr int kMaxLookers = 1;
// One pause of such a look.
void SpinPause() noexcept;

// The most jobs a worker takes from the job source at once.
constexpr uint32_t kMaxBatch = 8;

// Jobs a worker took from the job source in one go, all of one bundle, started in this order.
struct TJobBatch {
    uint32_t bundle = 0;
    // Jobs taken; the source may shorten it when it takes the jobs not yet started back.
    uint32_t count = 0;
    // The next job to start.
    uint32_t next = 0;
    // The source's own marks of the bundle.
    void* mark = nullptr;
    uint32_t generation = 0;
    IThreadedJob* jobs[kMaxBatch] = {};
};

// Where idle workers find their jobs: the job queue. Its operations run on the worker threads.
class IJobSource {
public:
    // Whether any job waits; a cheap look without a lock.
    virtual bool HasWaitingJobs() const = 0;
    // Takes the next jobs in the order of the source (several only when many wait; workers is the
    // size of the pool); answers false when none waits.
    virtual bool TakeJobs(TJobBatch& batch, uint32_t workers) = 0;
    // Runs the taken jobs on the calling worker.
    virtual void RunJobs(TJobBatch& batch, TJobber& worker) = 0;
    // Gives the bundle account of the jobs of the batch, all ended: from here their waiters may go on.
    virtual void EndJobs(TJobBatch& batch) = 0;

protected:
    ~IJobSource() = default;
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

    // The job source of the pool, from which idle workers take their jobs themselves. Null
    // detaches it and returns once no worker looks into it any more. A manager without a pool of
    // its own ignores it.
    virtual void SetJobSource(IJobSource*) {}
    // Told by the source after it gained waiting jobs: wakes a sleeping worker unless a worker is
    // already looking for work.
    virtual void JobsAdded() {}
    // Told by the source when jobs still wait after a worker looking for work would have found
    // them (a worker counted as looking may have lost its processor): wakes a sleeping worker
    // even so.
    virtual void JobsOverdue() {}
    // The loop of a worker thread, until the worker is stopped. The default waits for the jobs
    // handed over with SetJob and runs them one by one.
    virtual void Serve(TJobber& worker);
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

    // For the manager's worker loop: whether a job was handed over with SetJob; running it (and
    // finishing it, which gives the worker back to the pool); waiting for the next wake-up.
    bool HasHandedJob() const noexcept { return jobSet_.load(); }
    void RunHandedJob();
    void WaitWake() { wake_.WaitFor(-1); }
    void Wake() { wake_.SetEvent(); }

protected:
    void Execute() override;

private:
    void FinishJob();
    void LogJobException(std::exception_ptr error);

    const uint32_t ownBit_;
    IJobManager* const manager_;
    Platform::TEvent wake_{false, false};
    std::mutex jobLock_;
    std::atomic<bool> jobSet_{false};
    IThreadedJob* job_ = nullptr;
    uint32_t owner_ = 0;
    IJobListener* listener_ = nullptr;
};

// One worker as the manager sees it; each on a cache line of its own.
struct alignas(64) TThreadInfo {
    TJobber* Jobber = nullptr;
    std::atomic<uint32_t> Owner{0};
    // The worker looks into the job source (see SetJobSource).
    std::atomic<bool> InSource{false};
};

// The fixed pool: up to 31 workers. A job handed over with Acquire goes to the free worker with the
// lowest number; the jobs of the job source are taken by the workers themselves: a worker that
// runs out of work sleeps until a new job wakes it, and only one worker is woken while none is
// looking for work.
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
    void SetJobSource(IJobSource* source) override;
    void JobsAdded() override;
    void JobsOverdue() override;
    void Serve(TJobber& worker) override;

    uint32_t GetFreeThreads();

    // Called before each worker thread starts, with the worker's index; tests make it throw to
    // stand for a system that refuses a thread. Null (the default) does nothing.
    static void SetWorkerStartHook(std::function<void(uint32_t)> hook);

private:
    // Index of a single bit that names a worker, or -1.
    int WorkerIndex(uint32_t workerBit) const noexcept;
    void StopWorkers();
    // Takes and runs jobs of the source on the worker; answers whether it ran any.
    bool RunFromSource(TJobber& worker, TThreadInfo& info, bool& looking);
    bool SourceHasWork(TThreadInfo& info);
    // Marks a worker free again and wakes those that wait for a free worker.
    void SetFree(uint32_t workerBit);
    void WakeOne();

    // Set up once: read by every push and every worker, written by none.
    uint32_t count_ = 0;
    uint32_t allMask_ = 0;
    std::vector<TThreadInfo> workers_;
    std::atomic<IJobSource*> source_{nullptr};
    // The free workers: a bit is cleared by the one that takes the worker (Reserve, or the worker
    // itself for jobs of the source) and set again when the worker is done. Away from the counts
    // above, which the pushing thread reads, as the workers change it with every job.
    alignas(64) std::atomic<uint32_t> freeMask_{0};
    std::atomic<int> freeWaiters_{0};
    // Guards the hand-over (Reserve, Assign, Release); those that wait for a free worker (Reserve,
    // WaitForFree) sleep on freed_ under it, and the count of them (freeWaiters_) lets a worker
    // that becomes free skip the lock when nobody waits.
    std::mutex lock_;
    std::condition_variable freed_;
    // Workers looking for work without sleeping (a woken worker counts from its wake-up), and the
    // workers that sleep, one bit each.
    alignas(64) std::atomic<int> looking_{0};
    std::atomic<uint32_t> sleepers_{0};
};

} // namespace Vaqsvc_threads
