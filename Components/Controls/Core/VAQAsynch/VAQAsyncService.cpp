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
    FCycleService.store(dynamic_cast<TVAQAsynchServiceBase*>(GetService()));
}

void TVAQTask_AsynchServiceBaseCycle::Wake() {
    FWake.SetEvent();
}

void TVAQTask_AsynchServiceBaseCycle::ClearDueTime() {
    TVAQAsyncTaskBase::ClearDueTime();
    Wake();
}

void TVAQTask_AsynchServiceBaseCycle::Execute() {
    TVAQAsynchServiceBase* const service = FCycleService.load();
    if (!service)
        return;
    while (!IsCancelled()) {
        const int64_t due = service->FNextDue.load();
        if (due != 0 && !service->FCycleQueued.load()) {
            const int64_t now = AsyncNowMs();
            if (now >= due) {
                service->FCycleQueued.store(true);
                Platform::QueueToMainThread([service] { service->Cycle(); }, service);
                continue;
            }
            FWake.WaitFor(std::min(due - now, kCycleRecheckMs));
            continue;
        }
        // Nothing due, or a Cycle call is queued: wait for a new due time, a Cycle or a cancel.
        FWake.WaitFor(-1);
    }
}

bool TVAQTask_AsynchServiceBaseCycle::ProcessResult() {
    if (TVAQAsynchServiceBase* service = FCycleService.load()) {
        Platform::RemoveQueuedCalls(service);
        service->FCycleQueued.store(false);
    }
    return true;
}

void TVAQTask_AsynchServiceBaseCycle::ResetOnCancel() {
    ProcessResult();
}

// ---- service ----

TVAQAsynchServiceBase::TVAQAsynchServiceBase() : FData(std::make_unique<TVAQAsynchServiceBaseData>()) {}

TVAQAsynchServiceBase::~TVAQAsynchServiceBase() {
    FData->cycleTask.Detach();
    std::vector<std::unique_ptr<TVAQAsynchExecBase>> executors;
    {
        std::lock_guard<std::mutex> g(FListLock);
        executors.swap(FExecutors);
    }
    for (auto& executor : executors) {
        try {
            executor.reset();
        } catch (...) {
            VAQLog(0x10001, u"~TVAQAsynchServiceBase::TVAQAsynchServiceBase - Failed to free executer!");
        }
    }
    Platform::RemoveQueuedCalls(this);
    FData.reset();
}

TVAQAsynchExecBase* TVAQAsynchServiceBase::NewExecutor() {
    std::lock_guard<std::mutex> g(FListLock);
    FExecutors.push_back(
        std::make_unique<TVAQAsynchExecBase>(Platform::Format(u"RODUROV%u", static_cast<unsigned>(FExecutors.size()))));
    return FExecutors.back().get();
}

size_t TVAQAsynchServiceBase::ExecutorCount() {
    std::lock_guard<std::mutex> g(FListLock);
    return FExecutors.size();
}

TVAQAsynchExecBase* TVAQAsynchServiceBase::Executor(size_t index) {
    std::lock_guard<std::mutex> g(FListLock);
    return index < FExecutors.size() ? FExecutors[index].get() : nullptr;
}

IVAQAsyncExec* TVAQAsynchServiceBase::GetExecutor(int32_t kind) {
    if (kind != 1)
        return nullptr;
    TVAQAsynchExecBase* found = nullptr;
    {
        std::lock_guard<std::mutex> g(FListLock);
        for (auto& executor : FExecutors)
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
        std::lock_guard<std::mutex> g(FListLock);
        for (auto& e : FExecutors)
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
        std::lock_guard<std::mutex> g(FListLock);
        for (auto& e : FExecutors)
            if (e.get() != FData->cycleExecutor && !e->IsFree())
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
    TVAQTask_AsynchServiceBaseCycle& cycle = FData->cycleTask;
    if (!FData->starting && !cycle.GetExecutor()) {
        FData->starting = true;
        cycle.SetService(this);
        FData->cycleExecutor = cycle.GetExecutor();
        FData->starting = false;
    }
    if (cycle.GetExecutor() && cycle.IsCancelled())
        cycle.Start(false);
}

void TVAQAsynchServiceBase::StopCycle() {
    if (FData->cycleTask.GetExecutor())
        FData->cycleTask.Cancel();
}

bool TVAQAsynchServiceBase::CycleRunning() {
    return FData->cycleTask.GetExecutor() && !FData->cycleTask.IsCancelled();
}

void TVAQAsynchServiceBase::DueTimeChanged() {
    int64_t next = 0;
    {
        std::lock_guard<std::mutex> g(FListLock);
        for (auto& e : FExecutors) {
            if (e.get() == FData->cycleExecutor || e->IsFree())
                continue;
            if (IVAQAsyncTask* task = e->GetTask()) {
                const int64_t due = task->GetDueTime();
                if (due != 0 && (next == 0 || due < next))
                    next = due;
            }
        }
    }
    FNextDue.store(next);
    FData->cycleTask.Wake();
}

void TVAQAsynchServiceBase::Cycle() {
    FCycleQueued.store(false);
    const int64_t now = AsyncNowMs();
    std::vector<TVAQAsynchExecBase*> due;
    {
        std::lock_guard<std::mutex> g(FListLock);
        for (auto& e : FExecutors) {
            if (e.get() == FData->cycleExecutor)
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
