// The job queue of the threads service: bundles, the jobs the workers take, waits and cancellation.
#include "Shared/Services/VAQJobQueue.h"

#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace Vaqsvc_threads {

namespace {

constexpr uint32_t kLogQueueError = 0x2002;
constexpr uint32_t kLogQueueWarn = 0x2003;

// The one bundle counter of the process, shared by every queue.
std::atomic<uint32_t> g_bundleCounter{0};

void DestroyIfAutoFree(IThreadedJob* job) {
    if (job->AutoFree())
        job->Free();
}

// Takes the lock of l again, looking for a short while before it sleeps on it (see LockBriefly).
void Relock(std::unique_lock<std::mutex>& l) {
    for (int i = 0; i < 64; ++i) {
        if (l.try_lock())
            return;
        SpinPause();
    }
    l.lock();
}

} // namespace

// The batch a worker runs at the moment, so that a job of it that waits can put the rest back.
thread_local TJobBatch* t_batch = nullptr;

TJobQueue::TJobQueue(IJobManager* manager) : manager_(manager) {
    spareNodes_.reserve(kSpareNodes); // kept under the lock without allocating
    manager_->SetJobSource(this);
}

TJobQueue::~TJobQueue() = default;

uint32_t TJobQueue::NewBundle() {
    uint32_t id = 0;
    do {
        id = g_bundleCounter.fetch_add(1) + 1;
    } while (id == 0); // after a wrap-around 0 is skipped: it names no bundle
    return id;
}

bool TJobQueue::Push(IThreadedJob* job, uint32_t bundle) {
    if (!job) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - refused a null Job for bundle(%u)", u"TJobQueue::Push",
                                          bundle);
        return false;
    }
    if (bundle == 0) {
        // Jobs under 0 could never be waited for.
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - refused Job(%S) for bundle(0), which names no bundle",
                                          u"TJobQueue::Push", job->GetName());
        return false;
    }
    if (!Append({&job, 1}, bundle)) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError,
                                          u"%s - the queue is shutting down, Job(%S) refused for bundle(%u)",
                                          u"TJobQueue::Push", job->GetName(), bundle);
        return false;
    }
    Added(bundle, u"TJobQueue::Push");
    return true;
}

bool TJobQueue::PushAll(std::span<IThreadedJob* const> jobs, uint32_t bundle) {
    if (jobs.empty())
        return true;
    const auto count = static_cast<uint32_t>(jobs.size());
    if (std::find(jobs.begin(), jobs.end(), nullptr) != jobs.end()) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - refused %u Jobs with a null Job for bundle(%u)",
                                          u"TJobQueue::PushAll", count, bundle);
        return false;
    }
    if (bundle == 0) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - refused %u Jobs for bundle(0), which names no bundle",
                                          u"TJobQueue::PushAll", count);
        return false;
    }
    if (!Append(jobs, bundle)) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError,
                                          u"%s - the queue is shutting down, %u Jobs refused for bundle(%u)",
                                          u"TJobQueue::PushAll", count, bundle);
        return false;
    }
    // One wake-up for all: a worker that takes some of them wakes the next while more wait.
    Added(bundle, u"TJobQueue::PushAll");
    return true;
}

bool TJobQueue::Append(std::span<IThreadedJob* const> jobs, uint32_t bundle) {
    const std::unique_lock<std::mutex> l = LockBriefly();
    if (stopping_)
        return false;
    TWaitingJobs& waiting = BundleFor(bundle).waiting;
    // All or none: the room is made before the first job goes in, and a bundle entry made for them
    // goes again when there is none.
    try {
        waiting.reserve_back(jobs.size());
    } catch (...) {
        EraseIfIdle(bundles_.find(bundle));
        throw;
    }
    for (IThreadedJob* job : jobs)
        waiting.push_back(job);
    waitingTotal_.fetch_add(jobs.size());
    return true;
}

void TJobQueue::Added(uint32_t bundle, const char16_t* caller) {
    if (manager_->GetCount() == 0) {
        // A pool without workers stays so: the jobs wait until the bundle is cancelled.
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueWarn, u"%s - Failed to acquire Jobber for bundle(%u)", caller,
                                          bundle);
    }
    manager_->JobsAdded();
}

int TJobQueue::Size(uint32_t bundle) {
    std::lock_guard<std::mutex> l(lock_);
    if (bundle == 0)
        return static_cast<int>(bundles_.size());
    const auto it = bundles_.find(bundle);
    return it == bundles_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

IThreadedJob* TJobQueue::TakeWaiting(TBundles::iterator it) {
    TBundle& b = it->second;
    if (b.waiting.empty())
        return nullptr;
    IThreadedJob* job = b.waiting.front();
    b.waiting.pop_front();
    waitingTotal_.fetch_sub(1);
    ++b.inFlight;
    ++inFlightTotal_;
    return job;
}

TJobQueue::TBundle& TJobQueue::BundleFor(uint32_t bundle) {
    // Ids grow: a push nearly always goes to the newest bundle or opens one after it.
    auto hint = bundles_.end();
    if (!bundles_.empty()) {
        const auto last = std::prev(bundles_.end());
        if (last->first == bundle)
            return last->second;
        if (last->first > bundle) {
            hint = bundles_.lower_bound(bundle);
            if (hint->first == bundle)
                return hint->second;
        }
    }
    TBundles::node_type node = std::move(spare_);
    if (node.empty()) {
        if (spareNodes_.empty())
            return bundles_.try_emplace(hint, bundle)->second;
        node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
    }
    node.key() = bundle;
    return bundles_.insert(hint, std::move(node))->second;
}

bool TJobQueue::EraseIfIdle(TBundles::iterator it) {
    if (!it->second.waiting.empty() || it->second.inFlight != 0)
        return false;
    TBundles::node_type node = bundles_.extract(it);
    // No job of the bundle is in flight: none looks at the node any more (its cancel count
    // stays; a batch compares only with the count it saw when it took its jobs).
    node.mapped().waiting.release();
    if (spare_.empty())
        spare_ = std::move(node);
    else if (spareNodes_.size() < kSpareNodes)
        spareNodes_.push_back(std::move(node));
    return true;
}

bool TJobQueue::BundleIdle(uint32_t bundle) const {
    // A bundle stays in the table while it holds waiting or running jobs.
    return bundles_.find(bundle) == bundles_.end();
}

bool TJobQueue::NoteIdle(uint32_t bundle) {
    lastIdle_.store(bundle);
    idleEvents_.fetch_add(1);
    return mainWaiters_ > 0;
}

void TJobQueue::JobsEnded(uint32_t bundle, int n) {
    bool found = false;
    bool wakeMain = false;
    {
        const std::unique_lock<std::mutex> l = LockBriefly();
        bool idle = false;
        const auto it = bundles_.find(bundle);
        if (it != bundles_.end()) {
            it->second.inFlight -= n;
            idle = EraseIfIdle(it);
            found = true;
        }
        inFlightTotal_ -= static_cast<size_t>(n);
        // Waiters care only for a bundle that has become idle, the shut-down for every end.
        // Notified under the lock: once it is left, the queue may be deleted.
        if (idle)
            wakeMain = NoteIdle(bundle);
        // A broadcast that finds no sleeper only reads the condition's own line, which the
        // waiters' count (written by every waiter) would cost more.
        if (idle || stopping_.load())
            done_.notify_all();
    }
    if (wakeMain)
        Platform::WakeThreadWait(Platform::MainThreadId());
    if (!found)
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - got no bundle for BundleID(%u)",
                                          u"TJobQueue::JobFinished", bundle);
}

std::unique_lock<std::mutex> TJobQueue::LockBriefly() const {
    std::unique_lock<std::mutex> l(lock_, std::defer_lock);
    Relock(l);
    return l;
}

bool TJobQueue::TakeJobs(TJobBatch& batch, uint32_t workers) {
    // A claim first: a worker goes for the lock only while more jobs wait than workers are
    // already taking some.
    size_t takers = takers_.load();
    do {
        if (takers >= waitingTotal_.load())
            return false;
    } while (!takers_.compare_exchange_weak(takers, takers + 1));
    struct TClaim {
        std::atomic<size_t>& takers;
        ~TClaim() { takers.fetch_sub(1); }
    } claim{takers_};
    std::unique_lock<std::mutex> l = LockBriefly();
    if (stopping_.load())
        return false;
    for (auto it = bundles_.begin(); it != bundles_.end(); ++it) {
        TBundle& b = it->second;
        if (b.waiting.empty())
            continue;
        // Several jobs at once only while at least twice as many wait as the pool has workers,
        // so that a few long jobs still spread over the idle workers.
        const size_t share = b.waiting.size() / (2 * static_cast<size_t>(workers > 0 ? workers : 1));
        const uint32_t n = static_cast<uint32_t>(std::clamp<size_t>(share, 1, kMaxBatch));
        for (uint32_t i = 0; i < n; ++i) {
            batch.jobs[i] = b.waiting.front();
            b.waiting.pop_front();
        }
        waitingTotal_.fetch_sub(n);
        b.inFlight += static_cast<int>(n);
        inFlightTotal_ += n;
        batch.bundle = it->first;
        batch.count = n;
        batch.next = 0;
        batch.mark = &b;
        batch.generation = b.cancels.load();
        return true;
    }
    return false;
}

void TJobQueue::RunJobs(TJobBatch& batch, TJobber& worker) {
    TJobBatch* const outer = std::exchange(t_batch, &batch);
    const auto* bundle = static_cast<const TBundle*>(batch.mark);
    // The bundle stays in the table while it has jobs in flight, these among them.
    while (batch.next < batch.count) {
        IThreadedJob* job = batch.jobs[batch.next++];
        if (stopping_.load() || bundle->cancels.load() != batch.generation) {
            // Cancelled or shut down after the jobs were taken: the rest never runs.
            for (uint32_t i = batch.next - 1; i < batch.count; ++i)
                DestroyIfAutoFree(batch.jobs[i]);
            break;
        }
        worker.RunAndFinish(job);
    }
    t_batch = outer;
}

void TJobQueue::EndJobs(TJobBatch& batch) {
    JobsEnded(batch.bundle, static_cast<int>(batch.count));
}

void TJobQueue::PutBackTaken() {
    TJobBatch* batch = t_batch;
    if (!batch || batch->next >= batch->count)
        return;
    {
        std::lock_guard<std::mutex> l(lock_);
        // While shutting down the batch drops them itself.
        if (stopping_.load())
            return;
        auto* bundle = static_cast<TBundle*>(batch->mark);
        const uint32_t n = batch->count - batch->next;
        for (uint32_t i = batch->count; i > batch->next; --i)
            bundle->waiting.push_front(batch->jobs[i - 1]);
        bundle->inFlight -= static_cast<int>(n);
        inFlightTotal_ -= n;
        waitingTotal_.fetch_add(n);
        batch->count = batch->next;
    }
    manager_->JobsAdded();
}

void TJobQueue::WaitForBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) {
    TJobber* const worker = TJobber::Current();
    const auto pause = std::chrono::milliseconds(sleepMs > 0 ? sleepMs : 1);

    std::unique_lock<std::mutex> l;
    if (worker) {
        // A job that this worker took and has not started may be the one waited for.
        PutBackTaken();
        l = LockBriefly();
        ++waiters_;
    } else {
        waiters_.fetch_add(1);
        if (EndedWhileLooking(bundle, counter)) {
            waiters_.fetch_sub(1); // the last touch of the queue
            return;
        }
        l = LockBriefly();
    }

    bool spun = false;
    while (!stopping_.load()) {
        if (worker) {
            // A waiting worker runs the bundle's waiting jobs itself; a fixed pool whose
            // workers all wait for nested bundles would otherwise stand still.
            const auto it = bundles_.find(bundle);
            if (it != bundles_.end()) {
                if (IThreadedJob* job = TakeWaiting(it)) {
                    l.unlock();
                    worker->RunAndFinish(job);
                    JobsEnded(bundle, 1);
                    l.lock();
                    continue;
                }
            }
        }
        if (BundleIdle(bundle) && (!counter || counter->load() < 1))
            break;
        const uint64_t seen = idleEvents_.load();
        if (!spun) {
            // A bundle about to end ends sooner than a sleeping thread wakes up: look again for a
            // short while first.
            spun = true;
            l.unlock();
            const auto start = std::chrono::steady_clock::now();
            const auto until = start + kSpinTime;
            auto overdue = worker ? std::chrono::steady_clock::time_point::max() : start + kOverdueTime;
            for (;;) {
                for (int i = 0; i < 32 && idleEvents_.load() == seen; ++i)
                    SpinPause();
                if (idleEvents_.load() != seen)
                    break;
                const auto now = std::chrono::steady_clock::now();
                if (now >= overdue) {
                    // Jobs still wait that no worker is about to take: the worker counted as
                    // looking for work may be off its processor, and a sleeping one is woken.
                    overdue = std::chrono::steady_clock::time_point::max();
                    if (HasWaitingJobs())
                        manager_->JobsOverdue();
                }
                if (now >= until)
                    break;
            }
            // The last bundle that became idle, noted before the event was counted: when it is
            // this one, it was idle at some moment after the look above, and the wait is over.
            if (idleEvents_.load() != seen && lastIdle_.load() == bundle && !stopping_.load() &&
                (!counter || counter->load() < 1)) {
                waiters_.fetch_sub(1); // the last touch of the queue
                return;
            }
            Relock(l);
            continue;
        }
        // Asked only now: a wait that ends while the waiter looks does without it.
        if (!worker && Platform::IsMainThread()) {
            // Jobs may send messages to the main thread (and wait for the answer); the end of a
            // bundle wakes the wait too.
            ++mainWaiters_;
            l.unlock();
            Platform::ProcessSentMessages();
            Platform::WaitSentMessageUntil(pause.count(), [this, seen] { return idleEvents_.load() != seen; });
            l.lock();
            --mainWaiters_;
        } else {
            done_.wait_for(l, pause);
            l.unlock();
            Platform::ProcessSentMessages();
            l.lock();
        }
    }
    --waiters_;
    if (stopping_.load())
        done_.notify_all(); // the shut-down waits for the waiters to leave
}

bool TJobQueue::EndedWhileLooking(uint32_t bundle, const std::atomic<int32_t>* counter) const {
    // Any bundle that becomes idle from here on became so after the caller's pushes; when it is
    // this one, every job pushed before the wait has ended.
    uint64_t seen = idleEvents_.load();
    const auto until = std::chrono::steady_clock::now() + kFirstLookTime;
    for (;;) {
        for (int i = 0; i < 16 && idleEvents_.load() == seen; ++i)
            SpinPause();
        const uint64_t now = idleEvents_.load();
        if (now != seen) {
            if (lastIdle_.load() == bundle)
                return !stopping_.load() && (!counter || counter->load() < 1);
            seen = now; // another bundle's end
        }
        if (stopping_.load() || std::chrono::steady_clock::now() >= until)
            return false;
    }
}

void TJobQueue::DropWaiting(uint32_t bundle, bool all) {
    std::vector<IThreadedJob*> dropped;
    bool wakeMain = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        bool idle = false;
        for (auto it = all ? bundles_.begin() : bundles_.find(bundle); it != bundles_.end();) {
            auto next = std::next(it);
            TBundle& b = it->second;
            dropped.insert(dropped.end(), b.waiting.begin(), b.waiting.end());
            waitingTotal_.fetch_sub(b.waiting.size());
            b.waiting.clear();
            // Jobs a worker took and has not started are dropped by it.
            b.cancels.fetch_add(1);
            idle = EraseIfIdle(it) || idle;
            if (!all)
                break;
            it = next;
        }
        if (idle) {
            wakeMain = NoteIdle(all ? 0 : bundle);
            done_.notify_all();
        }
    }
    if (wakeMain)
        Platform::WakeThreadWait(Platform::MainThreadId());
    for (IThreadedJob* job : dropped)
        DestroyIfAutoFree(job);
}

void TJobQueue::CancelBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) {
    DropWaiting(bundle, false);
    WaitForBundle(bundle, sleepMs, counter);
}

void TJobQueue::Free() {
    bool wakeMain = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_.store(true);
        wakeMain = NoteIdle(0);
    }
    done_.notify_all();
    if (wakeMain)
        Platform::WakeThreadWait(Platform::MainThreadId());
    DropWaiting(0, true);
    {
        // Running jobs tell this queue when they end, and waiters are still inside it. A waiter
        // that saw its bundle end while it looked leaves without the lock and without a word
        // (the queue may be gone right after), hence the looks at short intervals.
        std::unique_lock<std::mutex> l(lock_);
        while (inFlightTotal_ != 0 || waiters_.load() != 0)
            done_.wait_for(l, std::chrono::milliseconds(1));
    }
    manager_->SetJobSource(nullptr);
    delete this;
}

} // namespace Vaqsvc_threads
