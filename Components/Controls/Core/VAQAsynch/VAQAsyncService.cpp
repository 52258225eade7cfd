// The executor service: lending and taking back executors, the cycle that starts delayed tasks, and its task.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"

#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Vaqasync_ns {

namespace {

// The longest real wait of the cycle before it reads the clock again while a start is due later.
constexpr int64_t kCycleRecheckMs = 50;
constexpr int32_t kCyclePriority = 16;

} // namespace

// ---- cycle task ----

TVAQTask_AsynchServiceBaseCycle::TVAQTask_AsynchServiceBaseCycle()
    : TVAQAsyncTaskBase(1, nullptr, u"ASYNC_SVC_CYCLE") {}

void TVAQTask_AsynchServiceBaseCycle::Prepare() {
    cycleService_.store(dynamic_cast<TVAQAsynchServiceBase*>(GetService()));
}

void TVAQTask_AsynchServiceBaseCycle::Wake() {
    wake_.SetEvent();
}

void TVAQTask_AsynchServiceBaseCycle::ClearDueTime() {
    TVAQAsyncTaskBase::ClearDueTime();
    Wake();
}

void TVAQTask_AsynchServiceBaseCycle::Execute() {
    TVAQAsynchServiceBase* const service = cycleService_.load();
    if (!service)
        return;
    while (!IsCancelled()) {
        const int64_t due = service->nextDue_.load();
        if (due != 0 && !service->cycleQueued_.load()) {
            const int64_t now = AsyncNowMs();
            if (now >= due) {
                service->cycleQueued_.store(true);
                Platform::QueueToMainThread([service] { service->Cycle(); }, service);
                continue;
            }
            wake_.WaitFor(std::min(due - now, kCycleRecheckMs));
            continue;
        }
        // Nothing due, or a Cycle call is queued: wait for a new due time, a Cycle or a cancel.
        wake_.WaitFor(-1);
    }
}

bool TVAQTask_AsynchServiceBaseCycle::ProcessResult() {
    if (TVAQAsynchServiceBase* service = cycleService_.load()) {
        Platform::RemoveQueuedCalls(service);
        service->cycleQueued_.store(false);
    }
    return true;
}

void TVAQTask_AsynchServiceBaseCycle::ResetOnCancel() {
    ProcessResult();
}

// ---- service ----

TVAQAsynchServiceBase::TVAQAsynchServiceBase() : data_(std::make_unique<TVAQAsynchServiceBaseData>()) {}

TVAQAsynchServiceBase::~TVAQAsynchServiceBase() {
    data_->cycleTask.Detach();
    std::vector<std::unique_ptr<TVAQAsynchExecBase>> executors;
    {
        std::lock_guard<std::mutex> g(listLock_);
        executors.swap(executors_);
    }
    for (auto& executor : executors) {
        try {
            executor.reset();
        } catch (...) {
            VAQLog(0x10001, u"~TVAQAsynchServiceBase::TVAQAsynchServiceBase - Failed to free executer!");
        }
    }
    Platform::RemoveQueuedCalls(this);
    data_.reset();
}

TVAQAsynchExecBase* TVAQAsynchServiceBase::NewExecutor() {
    std::lock_guard<std::mutex> g(listLock_);
    executors_.push_back(
        std::make_unique<TVAQAsynchExecBase>(Platform::Format(u"RODUROV%u", static_cast<unsigned>(executors_.size()))));
    return executors_.back().get();
}

size_t TVAQAsynchServiceBase::ExecutorCount() {
    std::lock_guard<std::mutex> g(listLock_);
    return executors_.size();
}

TVAQAsynchExecBase* TVAQAsynchServiceBase::Executor(size_t index) {
    std::lock_guard<std::mutex> g(listLock_);
    return index < executors_.size() ? executors_[index].get() : nullptr;
}

IVAQAsyncExec* TVAQAsynchServiceBase::GetExecutor(int32_t kind) {
    if (kind != 1)
        return nullptr;
    TVAQAsynchExecBase* found = nullptr;
    {
        std::lock_guard<std::mutex> g(listLock_);
        for (auto& executor : executors_)
            if (executor->IsFree()) {
                found = executor.get();
                break;
            }
    }
    if (!found)
        found = NewExecutor();
    found->Acquire();
    EnsureCycle();
    return found;
}

void TVAQAsynchServiceBase::ReleaseExecutor(IVAQAsyncExec* executor) {
    TVAQAsynchExecBase* mine = nullptr;
    {
        std::lock_guard<std::mutex> g(listLock_);
        for (auto& e : executors_)
            if (e.get() == executor)
                mine = e.get();
    }
    if (!mine)
        return;
    mine->Done();
    mine->Release();
    if (!mine->IsFree())
        return;
    bool otherInUse = false;
    {
        std::lock_guard<std::mutex> g(listLock_);
        for (auto& e : executors_)
            if (e.get() != data_->cycleExecutor && !e->IsFree())
                otherInUse = true;
    }
    if (!otherInUse)
        StopCycle();
    DueTimeChanged();
}

void TVAQAsynchServiceBase::Reserve(int32_t kind, int32_t count) {
    if (kind != 1)
        return;
    while (static_cast<int32_t>(ExecutorCount()) < count)
        NewExecutor();
}

void TVAQAsynchServiceBase::EnsureCycle() {
    TVAQTask_AsynchServiceBaseCycle& cycle = data_->cycleTask;
    if (!data_->starting && !cycle.GetExecutor()) {
        data_->starting = true;
        cycle.SetService(this);
        data_->cycleExecutor = cycle.GetExecutor();
        data_->starting = false;
    }
    if (cycle.GetExecutor() && cycle.IsCancelled())
        cycle.Start(false);
}

void TVAQAsynchServiceBase::StopCycle() {
    if (data_->cycleTask.GetExecutor())
        data_->cycleTask.Cancel();
}

bool TVAQAsynchServiceBase::CycleRunning() {
    return data_->cycleTask.GetExecutor() && !data_->cycleTask.IsCancelled();
}

void TVAQAsynchServiceBase::DueTimeChanged() {
    int64_t next = 0;
    {
        std::lock_guard<std::mutex> g(listLock_);
        for (auto& e : executors_) {
            if (e.get() == data_->cycleExecutor || e->IsFree())
                continue;
            if (IVAQAsyncTask* task = e->GetTask()) {
                const int64_t due = task->GetDueTime();
                if (due != 0 && (next == 0 || due < next))
                    next = due;
            }
        }
    }
    nextDue_.store(next);
    data_->cycleTask.Wake();
}

void TVAQAsynchServiceBase::Cycle() {
    cycleQueued_.store(false);
    const int64_t now = AsyncNowMs();
    std::vector<TVAQAsynchExecBase*> due;
    {
        std::lock_guard<std::mutex> g(listLock_);
        for (auto& e : executors_) {
            if (e.get() == data_->cycleExecutor)
                continue;
            IVAQAsyncTask* task = e->GetTask();
            if (!task)
                continue;
            const int64_t at = task->GetDueTime();
            if (at != 0 && at <= now)
                due.push_back(e.get());
        }
    }
    for (TVAQAsynchExecBase* e : due)
        e->Trigger();
    DueTimeChanged();
}

} // namespace Vaqasync_ns
