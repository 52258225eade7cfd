// The service that lends executors to tasks (TVAQAsynchServiceBase) and its cycle task, which starts delayed tasks when
// due.
#pragma once

#include "Components/Controls/Core/VAQAsynch/VAQAsyncExec.h"
#include "Components/Controls/Core/VAQAsynch/VAQAsyncTask.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Vaqasync_ns {

class TVAQAsynchServiceBase;

// Runs on its executor while the service lends executors: queues one Cycle call to the main
// thread when the earliest delayed start is due, and otherwise waits for a new due time.
class TVAQTask_AsynchServiceBaseCycle : public TVAQAsyncTaskBase {
public:
    TVAQTask_AsynchServiceBaseCycle();
    void Prepare() override;
    void Execute() override;
    bool ProcessResult() override;
    void ResetOnCancel() override;
    // Also wakes the waiting cycle (a cancel clears the due time after setting the flag).
    void ClearDueTime() override;

    // A due time changed or a Cycle ran: the cycle looks again.
    void Wake();

private:
    friend class TVAQAsynchServiceBase;
    std::atomic<TVAQAsynchServiceBase*> FCycleService{nullptr};
    Platform::TEvent FWake{false, false};
};

struct TVAQAsynchServiceBaseData {
    TVAQTask_AsynchServiceBaseCycle cycleTask;
    IVAQAsyncExec* cycleExecutor = nullptr;
    bool starting = false;
};

class TVAQAsynchServiceBase : public IVAQAsyncService {
public:
    TVAQAsynchServiceBase();
    ~TVAQAsynchServiceBase() override;
    TVAQAsynchServiceBase(const TVAQAsynchServiceBase&) = delete;
    TVAQAsynchServiceBase& operator=(const TVAQAsynchServiceBase&) = delete;

    // Kind 1 only; null for any other.
    IVAQAsyncExec* GetExecutor(int32_t kind) override;
    void ReleaseExecutor(IVAQAsyncExec* executor) override;
    void DueTimeChanged() override;
    // Makes executors of kind 1 until the list holds count.
    void Reserve(int32_t kind, int32_t count);

    // Main thread: triggers every executor whose task is due.
    void Cycle();
    void EnsureCycle();
    void StopCycle();

    size_t ExecutorCount();
    TVAQAsynchExecBase* Executor(size_t index);
    bool CycleRunning();
    // The earliest due time of the lent executors' tasks (0: none), as the cycle sees it.
    int64_t NextDue() const { return FNextDue.load(); }

private:
    friend class TVAQTask_AsynchServiceBaseCycle;
    TVAQAsynchExecBase* NewExecutor();

    std::mutex FListLock; // the list; its executors are used on the main thread only
    std::vector<std::unique_ptr<TVAQAsynchExecBase>> FExecutors;
    std::unique_ptr<TVAQAsynchServiceBaseData> FData;
    std::atomic<int64_t> FNextDue{0};
    std::atomic<bool> FCycleQueued{false};
};

} // namespace Vaqasync_ns
