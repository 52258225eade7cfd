// The interfaces of the background executor: executors, tasks and the service that lends executors to tasks.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>

namespace Vaqasync_ns {

class IVAQAsyncTask;

class IVAQAsyncExecInfo {
public:
    virtual bool IsCancelled() = 0;
    virtual bool IsInitialized() = 0;
    virtual int32_t GetPriority() = 0;
    // Microseconds of the log engine's clock at the start of the last run.
    virtual int64_t GetStartTime() = 0;
    virtual IVAQAsyncTask* GetTask() = 0;

protected:
    ~IVAQAsyncExecInfo() = default;
};

class IVAQAsyncExecCtrl {
public:
    virtual void SetTask(IVAQAsyncTask* task) = 0;
    virtual void Trigger() = 0;
    virtual bool Cancel() = 0;
    virtual bool Done() = 0;
    // Milliseconds; -1 waits without limit.
    virtual bool WaitResult(int64_t ms) = 0;

protected:
    ~IVAQAsyncExecCtrl() = default;
};

class IVAQAsyncExec : public IVAQAsyncExecInfo, public IVAQAsyncExecCtrl {
public:
    virtual ~IVAQAsyncExec() = default;
};

// An executor that a service lends out.
class IVQAAsyncExecMngd {
public:
    virtual bool Release() = 0;
    virtual bool Acquire() = 0;
    virtual bool IsFree() = 0;

protected:
    ~IVQAAsyncExecMngd() = default;
};

class IVAQAsyncService;

class IVAQAsyncTaskCtrl {
public:
    virtual void SetService(IVAQAsyncService* service) = 0;
    virtual void SetKind(int32_t kind) = 0;
    virtual bool Start(bool synchronous) = 0;
    virtual void Cancel() = 0;
    virtual void Detach() = 0;
    virtual IVAQAsyncExec* GetExecutor() = 0;
    virtual bool SetPriority(int32_t index) = 0;
    virtual bool WaitResult(int64_t ms) = 0;
    virtual void SetInterval(int32_t ms) = 0;

protected:
    ~IVAQAsyncTaskCtrl() = default;
};

// The side of a task that its executor calls.
class IVAQAsyncTaskProc {
public:
    virtual void Execute() = 0;
    virtual void Prepare() = 0;
    virtual bool ProcessResult() = 0;
    virtual void ResetOnCancel() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual int32_t GetUpdateCount() = 0;
    virtual bool IsCancelled() = 0;
    virtual UnicodeString GetName() = 0;
    virtual int32_t GetPriority() = 0;
    virtual int32_t GetInterval() = 0;
    // Milliseconds of the executor clock when a delayed start is due; 0 for none.
    virtual int64_t GetDueTime() = 0;
    virtual void ClearDueTime() = 0;

protected:
    ~IVAQAsyncTaskProc() = default;
};

class IVAQAsyncTask : public IVAQAsyncTaskCtrl, public IVAQAsyncTaskProc {
public:
    virtual ~IVAQAsyncTask() = default;
};

class IVAQAsyncService {
public:
    virtual IVAQAsyncExec* GetExecutor(int32_t kind) = 0;
    virtual void ReleaseExecutor(IVAQAsyncExec* executor) = 0;
    virtual ~IVAQAsyncService() = default;
    // A task set or changed a delayed start (main thread); nothing by default.
    virtual void DueTimeChanged() {}
};

// The clock of executors, tasks and the service cycle: milliseconds and microseconds now, and a
// sleep. Empty members mean the log engine's clock and a real sleep. Set it while no executor runs.
struct TAsyncClock {
    std::function<int64_t()> NowMs;
    std::function<void(int64_t)> SleepMs;
};
void SetAsyncClock(TAsyncClock clock);
int64_t AsyncNowMs();
int64_t AsyncNowUs();
void AsyncSleepMs(int64_t ms);

} // namespace Vaqasync_ns
