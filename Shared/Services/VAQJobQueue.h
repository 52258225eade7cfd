// The job queue of the threads service: bundles of jobs, which the workers of the pool take themselves.
#pragma once

#include "Shared/Services/VAQJobManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace Vaqsvc_threads {

// A user draws a bundle id, pushes jobs under it and waits for the bundle or cancels it.
class IJobQueue {
public:
    // A new bundle id from the one counter of the process: 1 first, never 0.
    virtual uint32_t NewBundle() = 0;
    // Appends the job to the bundle; from here a job that answers AutoFree belongs to the pool.
    // A null job, bundle id 0 and a push after the queue began to shut down are refused (false,
    // logged); the job then stays with the caller.
    virtual bool Push(IThreadedJob* job, uint32_t bundle) = 0;
    // Appends the jobs to the bundle in their order, as many pushes would, but wakes the pool once
    // for all of them. Refused as Push refuses (a null job among them, bundle 0, the shut-down),
    // then none is taken and all stay with the caller. No jobs: true.
    virtual bool PushAll(std::span<IThreadedJob* const> jobs, uint32_t bundle) = 0;
    // Id 0: the number of bundles that still hold waiting or running jobs. Otherwise the number
    // of waiting jobs of that bundle (0 for a bundle the queue does not know).
    virtual int Size(uint32_t bundle) = 0;
    // Returns once no job of the bundle waits or runs and the counter (when given) is below 1,
    // or when the queue shuts down. A worker thread that waits runs the bundle's waiting jobs
    // itself; every thread answers the messages sent to it meanwhile. sleepMs is the longest
    // pause between two looks (at least 1 ms); the end of the bundle's last job ends it early.
    virtual void WaitForBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) = 0;
    // Removes the waiting jobs of the bundle without running them (destroying those that answer
    // AutoFree), then waits as WaitForBundle. A job of the bundle either ended before the call
    // returns or never runs.
    virtual void CancelBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) = 0;
    // Shuts the queue down and deletes it: see TJobQueue.
    virtual void Free() = 0;

protected:
    virtual ~IJobQueue() = default;
};

// A job that keeps the queue it was made for (not owned).
class TQueuedJob : public IThreadedJob {
public:
    explicit TQueuedJob(IJobQueue* queue) : queue_(queue) {}
    IJobQueue* GetQueue() const noexcept { return queue_; }

private:
    IJobQueue* queue_;
};

// The waiting jobs of one bundle of the queue, oldest first, between head_ and tail_ of one run of pointers;
// the first few are kept in the bundle itself, so that a bundle of one job costs no allocation
// of its own and its job is read from the same cache line as the bundle.
class TWaitingJobs {
public:
    TWaitingJobs() = default;
    TWaitingJobs(const TWaitingJobs&) = delete;
    TWaitingJobs& operator=(const TWaitingJobs&) = delete;
    ~TWaitingJobs() {
        if (data_ != inline_)
            delete[] data_;
    }
    bool empty() const noexcept { return head_ == tail_; }
    size_t size() const noexcept { return tail_ - head_; }
    IThreadedJob* front() const noexcept { return data_[head_]; }
    void push_back(IThreadedJob* job) {
        if (tail_ == capacity_)
            MakeRoom();
        data_[tail_++] = job;
    }
    void pop_front() noexcept {
        if (++head_ == tail_)
            head_ = tail_ = 0;
    }
    // Puts a job back in front of the others.
    void push_front(IThreadedJob* job) {
        if (head_ == 0) {
            if (tail_ == capacity_)
                MakeRoom();
            std::copy_backward(data_, data_ + tail_, data_ + tail_ + 1);
            ++head_;
            ++tail_;
        }
        data_[--head_] = job;
    }
    void clear() noexcept { head_ = tail_ = 0; }
    // Room for count more at the end, so that as many push_back calls cannot throw.
    void reserve_back(size_t count) {
        while (capacity_ - tail_ < count)
            MakeRoom();
    }
    // Empties the list and gives back a run of pointers it had to allocate.
    void release() noexcept {
        if (data_ != inline_)
            delete[] data_;
        data_ = inline_;
        capacity_ = kInline;
        head_ = tail_ = 0;
    }
    IThreadedJob* const* begin() const noexcept { return data_ + head_; }
    IThreadedJob* const* end() const noexcept { return data_ + tail_; }

private:
    // Room for one more at the end: the jobs move to the start, or to a run twice as long.
    void MakeRoom() {
        IThreadedJob** data = data_;
        if (head_ < capacity_ / 2) {
            data = new IThreadedJob*[capacity_ * 2];
            capacity_ *= 2;
        }
        std::copy(data_ + head_, data_ + tail_, data);
        if (data != data_ && data_ != inline_)
            delete[] data_;
        data_ = data;
        tail_ -= head_;
        head_ = 0;
    }

    static constexpr size_t kInline = 4;
    IThreadedJob* inline_[kInline] = {};
    IThreadedJob** data_ = inline_;
    size_t capacity_ = kInline;
    size_t head_ = 0;
    size_t tail_ = 0;
};

// The queue: the oldest bundle first, its jobs in the order of Push. It has no thread of its own:
// the workers of the pool take the jobs themselves, several of one bundle at once only while many
// more wait than the pool has workers.
// How long a waiter that is no worker watches for its bundle's end before it takes the lock: a few
// round trips of an empty job; a bundle that had already ended costs the waiter no more than this.
constexpr auto kFirstLookTime = std::chrono::microseconds(4);
// How long after that such a waiter lets jobs that no worker takes wait before it wakes a sleeping
// worker although one counts as looking for work: many round trips of an empty job.
constexpr auto kOverdueTime = std::chrono::microseconds(8);

class TJobQueue : public IJobQueue, private IJobSource {
public:
    // Becomes the job source of the manager, which must outlive the queue.
    explicit TJobQueue(IJobManager* manager);
    TJobQueue(const TJobQueue&) = delete;
    TJobQueue& operator=(const TJobQueue&) = delete;

    uint32_t NewBundle() override;
    bool Push(IThreadedJob* job, uint32_t bundle) override;
    bool PushAll(std::span<IThreadedJob* const> jobs, uint32_t bundle) override;
    int Size(uint32_t bundle) override;
    void WaitForBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) override;
    void CancelBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) override;
    // Refuses further pushes, drops every waiting job (destroying those that answer AutoFree),
    // wakes every waiter, waits until the running jobs have ended and the waiters have left,
    // leaves the manager and deletes the queue.
    void Free() override;

protected:
    ~TJobQueue() override;

private:
    struct TBundle {
        TWaitingJobs waiting;
        // Taken out of the bundle and not yet ended: taken by a worker or run by a waiter.
        int inFlight = 0;
        // Raised by each cancellation: taken jobs not yet started then never run.
        std::atomic<uint32_t> cancels{0};
    };
    using TBundles = std::map<uint32_t, TBundle>;

    // The job source, for the workers: jobs wait that no worker is about to take already.
    bool HasWaitingJobs() const override { return waitingTotal_.load() > takers_.load(); }
    bool TakeJobs(TJobBatch& batch, uint32_t workers) override;
    void RunJobs(TJobBatch& batch, TJobber& worker) override;
    void EndJobs(TJobBatch& batch) override;

    // Appends the jobs to the bundle, all or none: false once the queue shuts down.
    bool Append(std::span<IThreadedJob* const> jobs, uint32_t bundle);
    // After jobs were appended: wakes the pool (logs a pool without workers).
    void Added(uint32_t bundle, const char16_t* caller);
    // Counts n jobs of the bundle as ended. Called after they have been destroyed.
    void JobsEnded(uint32_t bundle, int n);
    // Takes the first waiting job of the bundle and counts it in flight; null when none waits.
    // Under lock_.
    IThreadedJob* TakeWaiting(TBundles::iterator it);
    // Under lock_: the entry of the bundle, made when it has none (from a kept node when one is left).
    TBundle& BundleFor(uint32_t bundle);
    // Removes a bundle that holds no waiting or running job, keeping its node for a later bundle;
    // answers whether it did.
    bool EraseIfIdle(TBundles::iterator it);
    bool BundleIdle(uint32_t bundle) const;
    // Drops the waiting jobs of one bundle (or of all) and destroys the auto-free ones.
    void DropWaiting(uint32_t bundle, bool all);
    // Under lock_: counts a bundle that became idle (0: several or none in particular); answers
    // whether the main thread waits.
    bool NoteIdle(uint32_t bundle);
    // A worker about to wait puts the jobs it took and has not started back into their bundle.
    void PutBackTaken();
    // For a waiter that is no worker, before it takes the lock: watches for a short while whether
    // the bundle ends, which the job just pushed usually does before the lock could be handed to
    // the worker taking it and back. Answers true when the wait is over (bundle idle, counter
    // below 1); false sends the waiter to its usual looks under the lock.
    bool EndedWhileLooking(uint32_t bundle, const std::atomic<int32_t>* counter) const;
    // Takes lock_, looking for a short while before it sleeps on it: it is only ever held briefly,
    // and a thread put to sleep on it wakes up much later than the holder lets go.
    std::unique_lock<std::mutex> LockBriefly() const;

    // Lines that both the pushing thread and the worker touch for each job are kept apart from
    // the lines only one of them writes, and each holds what is touched together.
    IJobManager* const manager_;
    // Set once, read by the workers with every job.
    std::atomic<bool> stopping_{false};
    // The lock and the counts a worker reads before it takes jobs: a worker that sees a job
    // pushed finds the lock in the same line.
    alignas(64) mutable std::mutex lock_;
    // Changed under lock_; read without it by the workers.
    std::atomic<size_t> waitingTotal_{0};
    // Workers between their claim and the end of TakeJobs: no more workers go for the lock than
    // jobs wait, so that one job pushed to spinning workers is not fought over.
    std::atomic<size_t> takers_{0};
    // Under lock_: the bundles and the node of the last bundle that ended, for the next one (a
    // bundle then costs no allocation, and the worker that ends it frees nothing the pushing
    // thread allocated).
    alignas(64) TBundles bundles_;
    TBundles::node_type spare_;
    // Under lock_, touched mostly by the workers.
    alignas(64) std::condition_variable done_; // wakes waiters and the shut-down: see JobsEnded
    size_t inFlightTotal_ = 0;
    // Waits of the main thread, which sleep in the dispatcher rather than on done_.
    size_t mainWaiters_ = 0;
    // More nodes of ended bundles, when many end before new ones come.
    static constexpr size_t kSpareNodes = 64;
    std::vector<TBundles::node_type> spareNodes_;
    // Raised under lock_ whenever a bundle becomes idle, and at the shut-down: waiters that look
    // without the lock watch it.
    alignas(64) std::atomic<uint64_t> idleEvents_{0};
    std::atomic<uint32_t> lastIdle_{0};
    // Changed under lock_, except by a waiter that leaves after it saw its bundle end; only the
    // waiters and the shut-down look at it, so it keeps a line of its own.
    alignas(64) std::atomic<size_t> waiters_{0};
};

} // namespace Vaqsvc_threads
