// The job manager of the threads service and its worker threads.
#include "Shared/Services/VAQJobManager.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <bit>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Vaqsvc_threads {

namespace {

constexpr uint32_t kLogThreads = 0x10005;      // threads, debug
constexpr uint32_t kLogThreadsError = 0x10002; // threads, error

thread_local TJobber* t_currentJobber = nullptr;

std::mutex g_startHookLock;
std::function<void(uint32_t)> g_startHook;

// The message of an exception, for the log.
UnicodeString ExceptionMessage(std::exception_ptr error) {
    return Platform::ExceptionText(error, u"?");
}

} // namespace

void SpinPause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// ---- TJobber ----------------------------------------------------------------------------------

TJobber::TJobber(uint32_t ownBit, IJobManager* manager) : ownBit_(ownBit), manager_(manager) {
    Start();
}

TJobber::~TJobber() {
    Stop();
    IThreadedJob* job = nullptr;
    {
        std::lock_guard<std::mutex> g(jobLock_);
        job = std::exchange(job_, nullptr);
        jobSet_.store(false);
    }
    // A job handed over but never run (only when the worker was stopped before it woke).
    if (job && job->AutoFree())
        job->Free();
}

void TJobber::Stop() {
    Terminate();
    wake_.SetEvent();
    WaitFor();
}

bool TJobber::SetJob(IThreadedJob* job, uint32_t owner, IJobListener* listener) {
    if (!job)
        return false;
    {
        std::lock_guard<std::mutex> g(jobLock_);
        if (job_)
            return false;
        job_ = job;
        owner_ = owner;
        listener_ = listener;
        jobSet_.store(true);
    }
    wake_.SetEvent();
    return true;
}

void TJobber::JobberTerminated(std::exception_ptr fatal) {
    if (!fatal)
        return;
    Vaqinfo_ns::InfoFormatter().Print(kLogThreads, u"Thread(%p %08x) Terminate Exc(%s)", static_cast<void*>(this),
                                      ownBit_, ExceptionMessage(fatal));
}

TJobber* TJobber::Current() noexcept {
    return t_currentJobber;
}

void TJobber::RunAndFinish(IThreadedJob* job) {
    try {
        Vaqinfo_ns::TVAQExceptionStruct guard("Shared/Services/VAQSvcThreads/Jobber", "TJobber::Execute", 80,
                                              "Job->DoTheWork()");
        guard.Call([job] { job->DoTheWork(); });
    } catch (...) {
        LogJobException(std::current_exception());
    }
    // A job that throws while it is destroyed must not take the worker with it.
    try {
        if (job->AutoFree())
            job->Free();
    } catch (...) {
        LogJobException(std::current_exception());
    }
}

void TJobber::LogJobException(std::exception_ptr error) {
    Vaqinfo_ns::InfoFormatter().Print(kLogThreadsError, u"Thread(%p %08x) Exception: %s", static_cast<void*>(this),
                                      ownBit_, ExceptionMessage(error));
}

void TJobber::Execute() {
    Platform::SetCurrentThreadName("VAQJobber" + std::to_string(std::countr_zero(ownBit_) + 1));
    t_currentJobber = this;
    Vaqinfo_ns::InfoFormatter().Print(kLogThreads, u"Thread(%p %08x) EnterExec)", static_cast<void*>(this), ownBit_);
    std::exception_ptr fatal;
    try {
        manager_->Serve(*this);
    } catch (...) {
        fatal = std::current_exception();
    }
    Vaqinfo_ns::InfoFormatter().Print(kLogThreads, u"Thread(%p %08x) LeaveExec)", static_cast<void*>(this), ownBit_);
    t_currentJobber = nullptr;
    JobberTerminated(fatal);
}

void TJobber::RunHandedJob() {
    IThreadedJob* job = nullptr;
    {
        std::lock_guard<std::mutex> g(jobLock_);
        job = job_;
    }
    if (!job)
        return;
    RunAndFinish(job);
    FinishJob();
}

void TJobber::FinishJob() {
    uint32_t owner = 0;
    IJobListener* listener = nullptr;
    {
        std::lock_guard<std::mutex> g(jobLock_);
        job_ = nullptr;
        jobSet_.store(false);
        owner = std::exchange(owner_, 0);
        listener = std::exchange(listener_, nullptr);
    }
    // The listener learns of the end while the worker still counts as busy, so that a waiter
    // never sees the job in neither state.
    if (listener)
        listener->JobFinished(owner);
    manager_->Release(ownBit_);
}

// ---- TJobManager ------------------------------------------------------------------------------

void TJobManager::SetWorkerStartHook(std::function<void(uint32_t)> hook) {
    std::lock_guard<std::mutex> g(g_startHookLock);
    g_startHook = std::move(hook);
}

TJobManager::TJobManager(uint32_t count) {
    // The count is clamped before the mask is made: a shift by 32 would be undefined.
    count_ = count < kMaxWorkers ? count : kMaxWorkers;
    allMask_ = count_ == 0 ? 0 : static_cast<uint32_t>((uint64_t{1} << count_) - 1);
    freeMask_.store(allMask_);
    workers_ = std::vector<TThreadInfo>(count_);
    std::function<void(uint32_t)> hook;
    {
        std::lock_guard<std::mutex> g(g_startHookLock);
        hook = g_startHook;
    }
    for (uint32_t i = 0; i < count_; ++i) {
        try {
            if (hook)
                hook(i);
            workers_[i].Jobber = new TJobber(uint32_t{1} << i, this);
        } catch (...) {
            const UnicodeString reason = ExceptionMessage(std::current_exception());
            StopWorkers();
            throw Platform::Exception(
                Platform::Format(u"TJobManager - could not start worker thread %u of %u: %s", i + 1, count_, reason));
        }
    }
}

TJobManager::~TJobManager() {
    WaitForFree(allMask_, 0);
    StopWorkers();
}

void TJobManager::StopWorkers() {
    // No lock is held here: a worker that is still on its way out may need it.
    for (TThreadInfo& info : workers_) {
        if (!info.Jobber)
            continue;
        info.Jobber->Stop();
        delete info.Jobber;
        info.Jobber = nullptr;
    }
}

void TJobManager::Free() {
    delete this;
}

int TJobManager::WorkerIndex(uint32_t workerBit) const noexcept {
    if (workerBit == 0 || !std::has_single_bit(workerBit) || (workerBit & allMask_) == 0)
        return -1;
    return std::countr_zero(workerBit);
}

uint32_t TJobManager::Reserve() {
    if (count_ == 0)
        return 0;
    std::unique_lock<std::mutex> l(lock_);
    for (;;) {
        // Workers take and give back their own bits for jobs of the source without the lock.
        uint32_t mask = freeMask_.load();
        while (mask != 0) {
            const uint32_t bit = mask & (~mask + 1); // the lowest free worker
            if (freeMask_.compare_exchange_weak(mask, mask & ~bit))
                return bit;
        }
        freeWaiters_.fetch_add(1);
        if (freeMask_.load() == 0)
            freed_.wait(l);
        freeWaiters_.fetch_sub(1);
    }
}

bool TJobManager::Assign(uint32_t workerBit, IThreadedJob* job, uint32_t owner, IJobListener* listener) {
    std::lock_guard<std::mutex> l(lock_);
    const int index = WorkerIndex(workerBit);
    if (index < 0 || (freeMask_.load() & workerBit) != 0)
        return false;
    TThreadInfo& info = workers_[static_cast<size_t>(index)];
    // The owner is set first; the worker's release waits for the lock, so it cannot clear the
    // owner before it is set.
    const uint32_t previous = info.Owner.exchange(owner);
    if (!info.Jobber->SetJob(job, owner, listener)) {
        info.Owner.store(previous);
        return false;
    }
    return true;
}

int TJobManager::Acquire(IThreadedJob* job, uint32_t owner) {
    if (!job)
        return 0;
    const uint32_t bit = Reserve();
    if (bit == 0)
        return 0;
    if (!Assign(bit, job, owner, nullptr)) {
        // The worker still has a job of its own: it gives the bit back when that one ends.
        return 0;
    }
    return std::countr_zero(bit) + 1;
}

void TJobManager::Release(uint32_t workerBit) {
    {
        std::lock_guard<std::mutex> l(lock_);
        const int index = WorkerIndex(workerBit);
        if (index >= 0 && (freeMask_.load() & workerBit) == 0) {
            workers_[static_cast<size_t>(index)].Owner.store(0);
            freeMask_.fetch_or(workerBit);
            freed_.notify_all();
            return;
        }
    }
    // Taking it would make a busy worker look free and hand it a second job.
    Vaqinfo_ns::InfoFormatter().Print(kLogThreadsError, u"%s - ignored release of worker bit %08x",
                                      u"TJobManager::Release", workerBit);
}

void TJobManager::SetFree(uint32_t workerBit) {
    freeMask_.fetch_or(workerBit);
    // Paired with the waiter, which counts itself before it looks at the mask under the lock.
    if (freeWaiters_.load() > 0) {
        std::lock_guard<std::mutex> l(lock_);
        freed_.notify_all();
    }
}

uint32_t TJobManager::GetFreeThreads() {
    return freeMask_.load();
}

uint32_t TJobManager::WaitForFree(uint32_t mask, uint32_t sleepMs) {
    const auto pause = std::chrono::milliseconds(sleepMs > 0 ? sleepMs : 1);
    // Bits that name no worker can never become free and are not waited for.
    const uint32_t workers = mask & allMask_;
    std::unique_lock<std::mutex> l(lock_);
    freeWaiters_.fetch_add(1);
    while ((freeMask_.load() & workers) != workers)
        freed_.wait_for(l, pause);
    freeWaiters_.fetch_sub(1);
    return mask & freeMask_.load();
}

bool TJobManager::IsOwnerBusy(uint32_t owner) {
    if (owner == 0)
        return false;
    for (const TThreadInfo& info : workers_)
        if (info.Owner.load() == owner)
            return true;
    return false;
}

// ---- The workers' own loop ----------------------------------------------------------------------

void TJobManager::SetJobSource(IJobSource* source) {
    source_.store(source);
    if (source) {
        // Jobs may be waiting already.
        if (source->HasWaitingJobs())
            JobsAdded();
        return;
    }
    // A worker that looked up the old source before the store is still inside it: wait it out.
    // Workers only look for a short while, or run jobs the source has accounted for.
    for (const TThreadInfo& info : workers_)
        while (info.InSource.load())
            std::this_thread::yield();
}

void TJobManager::JobsAdded() {
    // A worker looking for work takes the job, and wakes the next one when more wait.
    if (looking_.load() > 0)
        return;
    WakeOne();
}

void TJobManager::JobsOverdue() {
    WakeOne();
}

void TJobManager::WakeOne() {
    uint32_t mask = sleepers_.load();
    while (mask != 0) {
        const uint32_t bit = mask & (~mask + 1);
        if (sleepers_.compare_exchange_weak(mask, mask & ~bit)) {
            // The woken worker counts as looking from here, so that further jobs wake no other.
            looking_.fetch_add(1);
            workers_[static_cast<size_t>(std::countr_zero(bit))].Jobber->Wake();
            return;
        }
    }
}

bool TJobManager::SourceHasWork(TThreadInfo& info) {
    info.InSource.store(true);
    IJobSource* source = source_.load();
    const bool work = source && source->HasWaitingJobs();
    info.InSource.store(false);
    return work;
}

bool TJobManager::RunFromSource(TJobber& worker, TThreadInfo& info, bool& looking) {
    bool ran = false;
    info.InSource.store(true);
    IJobSource* source = source_.load();
    const uint32_t bit = worker.OwnBit();
    // The worker takes itself out of the free mask first: a worker that Reserve took meanwhile
    // waits for the job handed to it instead.
    if (source && source->HasWaitingJobs() && (freeMask_.fetch_and(~bit) & bit) != 0) {
        TJobBatch batch;
        if (source->TakeJobs(batch, count_)) {
            if (looking) {
                looking = false;
                looking_.fetch_sub(1);
            }
            // Jobs left behind go to a worker looking for work, or else wake a sleeping one (which, once
            // it takes some, does the same): jobs spread over the idle workers one wake-up at a time.
            if (source->HasWaitingJobs())
                JobsAdded();
            info.Owner.store(batch.bundle);
            source->RunJobs(batch, worker);
            info.Owner.store(0);
            // Back to looking for work before the end is told: the next job of the one that waited
            // for these then finds a worker looking for it and wakes no other.
            if (!looking && looking_.load() < kMaxLookers) {
                looking_.fetch_add(1);
                looking = true;
            }
            source->EndJobs(batch);
            ran = true;
        }
        SetFree(bit);
    }
    info.InSource.store(false);
    return ran;
}

void TJobManager::Serve(TJobber& worker) {
    TThreadInfo& info = workers_[static_cast<size_t>(std::countr_zero(worker.OwnBit()))];
    const uint32_t bit = worker.OwnBit();
    bool looking = false; // this worker is counted in looking_
    auto stopLooking = [&] {
        if (!looking)
            return;
        looking = false;
        looking_.fetch_sub(1);
    };
    while (!worker.Terminated()) {
        if (worker.HasHandedJob()) {
            stopLooking();
            // The jobs of the source this worker might have taken go to another.
            if (SourceHasWork(info))
                JobsAdded();
            worker.RunHandedJob();
            continue;
        }
        if (RunFromSource(worker, info, looking))
            continue;
        // Out of work: the worker sleeps at once, so that an idle pool costs no processor time. A
        // job added after it stopped counting as looking either sees it among the sleepers and
        // wakes it, or is seen by the look that follows.
        stopLooking();
        sleepers_.fetch_or(bit);
        if (!worker.Terminated() && !worker.HasHandedJob() && !SourceHasWork(info))
            worker.WaitWake();
        // A bit already cleared means a waker took this worker and counted it as looking for work.
        if ((sleepers_.fetch_and(~bit) & bit) == 0)
            looking = true;
    }
    stopLooking();
}

void IJobManager::Serve(TJobber& worker) {
    while (!worker.Terminated()) {
        worker.WaitWake();
        if (worker.Terminated())
            break;
        worker.RunHandedJob();
    }
}

} // namespace Vaqsvc_threads
