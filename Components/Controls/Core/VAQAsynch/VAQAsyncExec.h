// The executor of background tasks (TVAQAsynchExecBase) with its worker thread, and the process-wide dummy executor.
#pragma once

#include "Components/Controls/Core/VAQAsynch/VAQAsyncIntf.h"
#include "Platform/Threads.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Vaqasync_ns {

class TVAQAsynchExecBase;

class TVAQAsyncExecThread : public Platform::TThread {
public:
    TVAQAsyncExecThread(TVAQAsynchExecBase* executor, std::string name, int32_t priority)
        : FExecutor(executor), FName(std::move(name)), FPriority(priority) {}
    ~TVAQAsyncExecThread() override { TerminateAndWait(); }

protected:
    void Execute() override;

private:
    TVAQAsynchExecBase* FExecutor;
    std::string FName;
    int32_t FPriority;
};

// The scheduling of the calling thread for a task's priority index: 0 background (idle class),
// 1 to 15 lowered (nice 16 - index), 16 to 31 normal (a rise above normal is only logged); any
// other index changes nothing.
void ApplyThreadPriority(int32_t index, const std::string& threadName);

// Runs one task's work on its own worker thread when triggered and hands the result to the main
// thread; the latest trigger wins.
class TVAQAsynchExecBase : public IVAQAsyncExec, public IVQAAsyncExecMngd {
public:
    explicit TVAQAsynchExecBase(const UnicodeString& name);
    ~TVAQAsynchExecBase() override;
    TVAQAsynchExecBase(const TVAQAsynchExecBase&) = delete;
    TVAQAsynchExecBase& operator=(const TVAQAsynchExecBase&) = delete;

    bool IsCancelled() override { return FCancelled.load() != 0; }
    bool IsInitialized() override { return FInitialised.load() != 0; }
    int32_t GetPriority() override;
    int64_t GetStartTime() override { return FStartTime.load(); }
    IVAQAsyncTask* GetTask() override { return FTask.load(); }

    virtual void ExecLoop();
    virtual void StartThread();
    virtual bool Init();

    void SetTask(IVAQAsyncTask* task) override;
    void Trigger() override;
    bool Cancel() override;
    bool Done() override;
    bool WaitResult(int64_t ms) override;

    bool Release() override;
    bool Acquire() override;
    bool IsFree() override { return FInUse.load() == 0; }

    // The executor's name and "-T(<task name>)" while it has a task.
    std::string GetThreadName();
    const UnicodeString& Name() const { return FName; }

private:
    // Main thread (queued), or the waiter in WaitResult: hands the pending result to the task.
    void ProcessResult();
    void ResetOnCancel();

    std::unique_ptr<TVAQAsyncExecThread> FWorker;
    std::atomic<int32_t> FInitialised{0};
    std::atomic<int32_t> FCancelled{1};
    std::atomic<int32_t> FPendingResults{0};
    std::unique_ptr<Platform::TEvent> FLoopEvent;
    std::recursive_mutex FLock;
    const UnicodeString FName;
    std::atomic<IVAQAsyncTask*> FTask{nullptr};
    // The task's name, taken when the task is set: the worker's log lines never call into a task
    // that may be going away on another thread. Its own lock, never held while waiting.
    std::mutex FTaskNameLock;
    UnicodeString FTaskName;
    std::atomic<int32_t> FInUse{0};
    std::atomic<int64_t> FStartTime{0};
};

// The executor of synchronous starts: never cancelled, does nothing.
class TVAQAsyncExecDummy : public IVAQAsyncExec {
public:
    bool IsCancelled() override { return false; }
    bool IsInitialized() override { return true; }
    int32_t GetPriority() override { return 0; }
    int64_t GetStartTime() override { return 0; }
    IVAQAsyncTask* GetTask() override { return nullptr; }
    void SetTask(IVAQAsyncTask*) override {}
    void Trigger() override {}
    bool Cancel() override { return true; }
    bool Done() override { return false; }
    bool WaitResult(int64_t) override { return false; }
};

IVAQAsyncExec* GetDummyExecutor();

} // namespace Vaqasync_ns
