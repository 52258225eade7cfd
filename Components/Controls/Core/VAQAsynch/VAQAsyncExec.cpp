// The executor: worker loop, trigger and cancel, hand-over of results to the main thread, waiting for a result.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncExec.h"
#include "Platform/Exception.h"

#include "Platform/Messages.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <chrono>
#include <exception>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace Vaqasync_ns {

namespace {

std::mutex g_clockLock;
std::shared_ptr<const TAsyncClock> g_clock;

std::shared_ptr<const TAsyncClock> CurrentClock() {
    std::lock_guard<std::mutex> g(g_clockLock);
    return g_clock;
}

constexpr uint32_t kCodeExecError = 0x10001;
constexpr uint32_t kCodeExecWarn = 0x10002;
constexpr uint32_t kCodeExecTrace = 0x10004;

} // namespace

void SetAsyncClock(TAsyncClock clock) {
    std::lock_guard<std::mutex> g(g_clockLock);
    if (clock.NowMs || clock.SleepMs)
        g_clock = std::make_shared<const TAsyncClock>(std::move(clock));
    else
        g_clock.reset();
}

int64_t AsyncNowMs() {
    const auto clock = CurrentClock();
    return clock && clock->NowMs ? clock->NowMs() : Vaqinfo_ns::InfoFormatter().GetTimeStamp();
}

int64_t AsyncNowUs() {
    const auto clock = CurrentClock();
    return clock && clock->NowMs ? clock->NowMs() * 1000 : Vaqinfo_ns::InfoFormatter().GetTimeStampUs();
}

void AsyncSleepMs(int64_t ms) {
    const auto clock = CurrentClock();
    if (clock && clock->SleepMs)
        clock->SleepMs(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ApplyThreadPriority(int32_t index, const std::string& threadName) {
    if (index < 0 || index > 31)
        return;
    if (index == 0) {
        sched_param param{};
        param.sched_priority = 0;
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
            VAQLog(kCodeExecWarn, u"%S: background scheduling refused", threadName);
    } else if (index < 16) {
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 16 - index) != 0)
            VAQLog(kCodeExecWarn, u"%S: lowering the priority to nice %d refused", threadName, 16 - index);
    } else if (index > 16) {
        VAQLog(kCodeExecWarn, u"%S: priority index %d runs at normal priority", threadName, index);
    }
}

void TVAQAsyncExecThread::Execute() {
    Platform::SetCurrentThreadName(FName);
    ApplyThreadPriority(FPriority, FName);
    Vaqinfo_ns::TVAQExceptionStruct guard("VAQAsync", "TVAQAsyncExecThread::Execute", 94, "FAE->ExecLoop()");
    guard.Call([this] { FExecutor->ExecLoop(); });
}

IVAQAsyncExec* GetDummyExecutor() {
    static TVAQAsyncExecDummy dummy;
    return &dummy;
}

TVAQAsynchExecBase::TVAQAsynchExecBase(const UnicodeString& name) : FName(name) {}

TVAQAsynchExecBase::~TVAQAsynchExecBase() {
    Done();
    // Nothing queued may reach this executor once it is gone.
    Platform::RemoveQueuedCalls(this);
}

int32_t TVAQAsynchExecBase::GetPriority() {
    IVAQAsyncTask* task = FTask.load();
    return task ? task->GetPriority() : 0;
}

std::string TVAQAsynchExecBase::GetThreadName() {
    UnicodeString text = FName;
    std::lock_guard<std::mutex> g(FTaskNameLock);
    if (FTask.load() != nullptr)
        text += Platform::Format(u"-T(%s)", FTaskName);
    return text.ToUtf8();
}

bool TVAQAsynchExecBase::Init() {
    if (FInitialised.load() != 0)
        return true;
    FLoopEvent = std::make_unique<Platform::TEvent>(false, false);
    // Set before the worker starts: its loop runs while the executor is initialised.
    int32_t expected = 0;
    FInitialised.compare_exchange_strong(expected, 1);
    StartThread();
    return true;
}

void TVAQAsynchExecBase::StartThread() {
    if (FWorker)
        return;
    // Name and priority are read here, on the caller's thread, before the worker runs.
    FWorker = std::make_unique<TVAQAsyncExecThread>(this, GetThreadName(), GetPriority());
    FWorker->Start();
}

void TVAQAsynchExecBase::SetTask(IVAQAsyncTask* task) {
    if (FInitialised.load() != 0)
        Cancel();
    {
        std::lock_guard<std::recursive_mutex> g(FLock);
        FTask.store(task);
    }
    {
        const UnicodeString name = task != nullptr ? task->GetName() : UnicodeString();
        std::lock_guard<std::mutex> g(FTaskNameLock);
        FTaskName = name;
    }
    Init();
}

void TVAQAsynchExecBase::Trigger() {
    if (FInitialised.load() == 0 || !Cancel())
        return;
    std::lock_guard<std::recursive_mutex> g(FLock);
    if (IVAQAsyncTask* task = FTask.load())
        task->Prepare();
    int32_t expected = 1;
    FCancelled.compare_exchange_strong(expected, 0);
    VAQLog(kCodeExecTrace, u"Task %S set event", GetThreadName());
    FLoopEvent->SetEvent();
}

bool TVAQAsynchExecBase::Cancel() {
    if (FInitialised.load() == 0)
        return false;
    int32_t expected = 0;
    const bool wasRunning = FCancelled.compare_exchange_strong(expected, 1);
    // The due time is cleared after the flag is set, so that a task waiting for either sees both.
    if (IVAQAsyncTask* task = FTask.load())
        task->ClearDueTime();
    if (wasRunning) {
        // Under the lock: after a run in progress has finished.
        std::lock_guard<std::recursive_mutex> g(FLock);
        ResetOnCancel();
    }
    return true;
}

void TVAQAsynchExecBase::ResetOnCancel() {
    if (FPendingResults.load() == 0) {
        VAQLog(kCodeExecTrace, u"Task %S reset on cancel, without taskcancel", GetThreadName());
    } else {
        VAQLog(kCodeExecTrace, u"Task %S processing reset on cancel ...", GetThreadName());
        FPendingResults.store(0);
        Platform::RemoveQueuedCalls(this);
        VAQLog(kCodeExecTrace, u"Task %S processing reset on cancel finished", GetThreadName());
    }
    if (IVAQAsyncTask* task = FTask.load())
        task->ResetOnCancel();
}

bool TVAQAsynchExecBase::Done() {
    if (FInitialised.load() == 0 || !Cancel())
        return false;
    int32_t expected = 1;
    FInitialised.compare_exchange_strong(expected, 0);
    if (FWorker) {
        FWorker->Terminate();
        FLoopEvent->SetEvent();
        FWorker->WaitFor();
        FWorker.reset();
    }
    FLoopEvent.reset();
    FTask.store(nullptr);
    // Whatever the pending count says: no queued result or message may reach a task that is gone.
    Platform::RemoveQueuedCalls(this);
    return false;
}

void TVAQAsynchExecBase::ExecLoop() {
    while (FInitialised.load() != 0) {
        FLoopEvent->WaitFor(-1);
        if (FInitialised.load() == 0)
            break;
        VAQLog(kCodeExecTrace, u"Task %S got event", GetThreadName());
        if (IsCancelled())
            continue;
        try {
            std::lock_guard<std::recursive_mutex> g(FLock);
            FLoopEvent->ResetEvent();
            IVAQAsyncTask* task = FTask.load();
            if (!IsCancelled() && task) {
                FPendingResults.fetch_add(1);
                VAQLog(kCodeExecTrace, u"Task %S running...", GetThreadName());
                FStartTime.store(AsyncNowUs());
                task->Execute();
                VAQLog(kCodeExecTrace, u"Task %S finished", GetThreadName());
                if (!IsCancelled()) {
                    VAQLog(kCodeExecTrace, u"Task %S queuing result..", GetThreadName());
                    Platform::QueueToMainThread([this] { ProcessResult(); }, this);
                    VAQLog(kCodeExecTrace, u"Task %S queuing result done", GetThreadName());
                }
            }
        } catch (...) {
            // No result of a failed run is handed over.
            FPendingResults.store(0);
            const std::exception_ptr error = std::current_exception();
            UnicodeString shown;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                shown = Platform::ExceptionText(error);
                VAQLog(kCodeExecError, u"TVAQAsynchExecBase::ExecLoop : %s", shown);
            } catch (...) {
                VAQLog(kCodeExecError, u"TVAQAsynchExecBase::ExecLoop : Taskloop failed!");
                shown = u"Asynch thread Taskloop failed";
            }
            // Queued, not synchronised: the main thread may be waiting for this worker in Done.
            Platform::QueueToMainThread(
                [shown] { Vaqinfo_ns::InfoFormatter().DisplayMessage(0xA0000000, shown, u"O"); }, this);
        }
    }
}

void TVAQAsynchExecBase::ProcessResult() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    if (FPendingResults.load() <= 0)
        return;
    IVAQAsyncTask* task = FTask.load();
    if (!task)
        return;
    task->ClearDueTime();
    if (IsCancelled())
        return;
    FPendingResults.store(0);
    VAQLog(kCodeExecTrace, u"Task %S processing result...", GetThreadName());
    task->ProcessResult();
    VAQLog(kCodeExecTrace, u"Task %S processing result finished", GetThreadName());
}

bool TVAQAsynchExecBase::WaitResult(int64_t ms) {
    if (FInitialised.load() == 0)
        return false;
    if (IsCancelled())
        return true;
    const int64_t start = AsyncNowMs();
    for (;;) {
        const bool limitPassed = ms >= 0 && AsyncNowMs() - start >= ms;
        std::unique_lock<std::recursive_mutex> g(FLock, std::try_to_lock);
        if (g.owns_lock()) {
            if (FPendingResults.load() > 0) {
                Platform::RemoveQueuedCalls(this);
                ProcessResult();
                return true;
            }
            if (limitPassed)
                return false;
        } else if (limitPassed) {
            return false;
        }
        g = {};
        AsyncSleepMs(1);
    }
}

bool TVAQAsynchExecBase::Release() {
    int32_t expected = 1;
    if (!FInUse.compare_exchange_strong(expected, 0))
        return false;
    FTask.store(nullptr);
    return true;
}

bool TVAQAsynchExecBase::Acquire() {
    int32_t expected = 0;
    return FInUse.compare_exchange_strong(expected, 1);
}

} // namespace Vaqasync_ns
