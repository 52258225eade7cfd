// The job queue of the threads service: bundles, the dispatching thread, waits and cancellation.
#include "Shared/Services/VAQJobQueue.h"

#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <chrono>
#include <vector>

namespace Vaqsvc_threads {

namespace {

constexpr uint32_t kLogQueueError = 0x2002;
constexpr uint32_t kLogQueueWarn = 0x2003;

// The one bundle counter of the process, shared by every queue.
std::atomic<uint32_t> g_bundleCounter{0};

void DestroyIfAutoFree(IThreadedJob* job) {
    if (job->AutoFree()) job->Free();
}

} // namespace

TJobQueue::TJobQueue(IJobManager* manager) : manager_(manager) { Start(); }

TJobQueue::~TJobQueue() {
    // Free has stopped the thread already; this only makes sure.
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_ = true;
    }
    Terminate();
    newJob_.notify_all();
    WaitFor();
}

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
    bool refused = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        if (stopping_) {
            refused = true;
        } else {
            bundles_[bundle].waiting.push_back(job);
            ++waitingTotal_;
            ++pushes_;
        }
    }
    if (refused) {
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - the queue is shutting down, Job(%S) refused for bundle(%u)",
                                          u"TJobQueue::Push", job->GetName(), bundle);
        return false;
    }
    newJob_.notify_one();
    return true;
}

int TJobQueue::Size(uint32_t bundle) {
    std::lock_guard<std::mutex> l(lock_);
    if (bundle == 0) return static_cast<int>(bundles_.size());
    const auto it = bundles_.find(bundle);
    return it == bundles_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

IThreadedJob* TJobQueue::TakeWaiting(TBundles::iterator it) {
    TBundle& b = it->second;
    if (b.waiting.empty()) return nullptr;
    IThreadedJob* job = b.waiting.front();
    b.waiting.pop_front();
    --waitingTotal_;
    ++b.inFlight;
    ++inFlightTotal_;
    return job;
}

bool TJobQueue::EraseIfIdle(TBundles::iterator it) {
    if (!it->second.waiting.empty() || it->second.inFlight != 0) return false;
    bundles_.erase(it);
    return true;
}

bool TJobQueue::BundleIdle(uint32_t bundle) const {
    // A bundle stays in the table while it holds waiting or running jobs.
    return bundles_.find(bundle) == bundles_.end();
}

void TJobQueue::JobFinished(uint32_t owner) {
    bool found = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        bool idle = false;
        const auto it = bundles_.find(owner);
        if (it != bundles_.end()) {
            --it->second.inFlight;
            idle = EraseIfIdle(it);
            found = true;
        }
        --inFlightTotal_;
        // Waiters care only for a bundle that has become idle, the shut-down for every end.
        // Notified under the lock: once it is left, the queue may be deleted.
        if ((idle && waiters_ > 0) || stopping_) done_.notify_all();
    }
    if (!found)
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueError, u"%s - got no bundle for BundleID(%u)", u"TJobQueue::JobFinished",
                                          owner);
}

void TJobQueue::Execute() {
    Platform::SetCurrentThreadName("VAQJobQueue");
    for (;;) {
        {
            std::unique_lock<std::mutex> l(lock_);
            newJob_.wait(l, [this] { return stopping_ || waitingTotal_ > 0; });
            if (stopping_) break;
        }
        AcquireNext();
    }
    Platform::OutputDebugString(u"JobQueue received quit");
}

bool TJobQueue::AcquireNext() {
    // A worker is reserved first, and only then is a job taken out of its bundle: a job is
    // therefore always either waiting in its bundle or counted in flight.
    const uint32_t bit = manager_->Reserve();
    if (bit == 0) {
        uint32_t bundle = 0;
        uint64_t seen = 0;
        {
            std::lock_guard<std::mutex> l(lock_);
            for (const auto& [id, b] : bundles_) {
                if (!b.waiting.empty()) {
                    bundle = id;
                    break;
                }
            }
            seen = pushes_;
        }
        Vaqinfo_ns::InfoFormatter().Print(kLogQueueWarn, u"%s - Failed to acquire Jobber for bundle(%u)",
                                          u"TJobQueue::AcquireNext", bundle);
        // A pool without workers stays so: wait for the next push or the shut-down, never spin.
        std::unique_lock<std::mutex> l(lock_);
        newJob_.wait(l, [&] { return stopping_ || pushes_ != seen; });
        return false;
    }

    IThreadedJob* job = nullptr;
    uint32_t bundle = 0;
    {
        std::lock_guard<std::mutex> l(lock_);
        if (!stopping_) {
            for (auto it = bundles_.begin(); it != bundles_.end(); ++it) {
                if (!it->second.waiting.empty()) {
                    bundle = it->first;
                    job = TakeWaiting(it);
                    break;
                }
            }
        }
    }
    if (!job) {
        manager_->Release(bit);
        return false;
    }
    if (manager_->Assign(bit, job, bundle, this)) return true;

    // The worker still had a job: it stays reserved until that one ends, and this job goes back.
    Vaqinfo_ns::InfoFormatter().Print(kLogQueueWarn, u"%s - Failed to acquire Jobber for bundle(%u)",
                                      u"TJobQueue::AcquireNext", bundle);
    bool drop = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        TBundle& b = bundles_[bundle];
        if (stopping_) {
            drop = true;
        } else {
            b.waiting.push_front(job);
            ++waitingTotal_;
        }
    }
    if (drop) DestroyIfAutoFree(job);
    JobFinished(bundle);
    return false;
}

void TJobQueue::WaitForBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) {
    TJobber* const worker = TJobber::Current();
    const bool onMainThread = !worker && Platform::IsMainThread();
    const auto pause = std::chrono::milliseconds(sleepMs > 0 ? sleepMs : 1);

    std::unique_lock<std::mutex> l(lock_);
    ++waiters_;
    while (!stopping_) {
        if (worker) {
            // A waiting worker runs the bundle's waiting jobs itself; a fixed pool whose
            // workers all wait for nested bundles would otherwise stand still.
            const auto it = bundles_.find(bundle);
            if (it != bundles_.end()) {
                if (IThreadedJob* job = TakeWaiting(it)) {
                    l.unlock();
                    worker->RunAndFinish(job);
                    JobFinished(bundle);
                    l.lock();
                    continue;
                }
            }
        }
        if (BundleIdle(bundle) && (!counter || counter->load() < 1)) break;
        if (onMainThread) {
            // Jobs may send messages to the main thread (and wait for the answer).
            l.unlock();
            Platform::ProcessSentMessages();
            Platform::WaitSentMessage(pause.count());
            l.lock();
        } else {
            done_.wait_for(l, pause);
            l.unlock();
            Platform::ProcessSentMessages();
            l.lock();
        }
    }
    --waiters_;
    if (stopping_) done_.notify_all(); // the shut-down waits for the waiters to leave
}

void TJobQueue::DropWaiting(uint32_t bundle, bool all) {
    std::vector<IThreadedJob*> dropped;
    {
        std::lock_guard<std::mutex> l(lock_);
        bool idle = false;
        for (auto it = all ? bundles_.begin() : bundles_.find(bundle); it != bundles_.end();) {
            auto next = std::next(it);
            TBundle& b = it->second;
            dropped.insert(dropped.end(), b.waiting.begin(), b.waiting.end());
            waitingTotal_ -= b.waiting.size();
            b.waiting.clear();
            idle = EraseIfIdle(it) || idle;
            if (!all) break;
            it = next;
        }
        if (idle) done_.notify_all();
    }
    for (IThreadedJob* job : dropped) DestroyIfAutoFree(job);
}

void TJobQueue::CancelBundle(uint32_t bundle, uint32_t sleepMs, std::atomic<int32_t>* counter) {
    DropWaiting(bundle, false);
    WaitForBundle(bundle, sleepMs, counter);
}

void TJobQueue::Free() {
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_ = true;
    }
    Terminate();
    newJob_.notify_all();
    done_.notify_all();
    DropWaiting(0, true);
    WaitFor();
    {
        // Running jobs tell this queue when they end, and waiters are still inside it.
        std::unique_lock<std::mutex> l(lock_);
        done_.wait(l, [this] { return inFlightTotal_ == 0 && waiters_ == 0; });
    }
    delete this;
}

} // namespace Vaqsvc_threads
