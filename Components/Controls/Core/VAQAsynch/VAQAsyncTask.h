// The base of background tasks (TVAQAsyncTaskBase): starts, delays, update nesting, cancellation and synchronous runs.
#pragma once

#include "Components/Controls/Core/VAQAsynch/VAQAsyncIntf.h"

#include <atomic>

namespace Vaqasync_ns {

// A task holds its work in four hooks: Prepare (on the starting thread), Execute (on the
// executor's worker; polls IsCancelled), ProcessResult (main thread, or a thread in WaitResult)
// and ResetOnCancel. Its control operations belong to the main thread.
class TVAQAsyncTaskBase : public IVAQAsyncTask {
public:
    TVAQAsyncTaskBase(int32_t kind, IVAQAsyncService* service, const UnicodeString& name);
    // Gives the executor back (which withdraws a result still queued).
    ~TVAQAsyncTaskBase() override;
    TVAQAsyncTaskBase(const TVAQAsyncTaskBase&) = delete;
    TVAQAsyncTaskBase& operator=(const TVAQAsyncTaskBase&) = delete;

    void SetService(IVAQAsyncService* service) override;
    void SetKind(int32_t kind) override;
    bool Start(bool synchronous) override;
    void Cancel() override;
    void Detach() override;
    IVAQAsyncExec* GetExecutor() override { return executor_; }
    bool SetPriority(int32_t index) override;
    bool WaitResult(int64_t ms) override;
    void SetInterval(int32_t ms) override { interval_ = ms; }

    UnicodeString GetName() override { return name_; }
    void Execute() override {}
    void Prepare() override {}
    bool ProcessResult() override { return false; }
    void ResetOnCancel() override {}
    void BeginUpdate() override;
    void EndUpdate() override;
    int32_t GetUpdateCount() override { return updateCount_; }
    bool IsCancelled() override;
    int32_t GetPriority() override { return priority_.load(); }
    int32_t GetInterval() override { return static_cast<int32_t>(interval_); }
    int64_t GetDueTime() override { return dueTime_.load(); }
    void ClearDueTime() override { dueTime_.store(0); }

    IVAQAsyncService* GetService() const { return service_; }
    int32_t GetKind() const { return kind_; }

protected:
    bool Attached() const { return executor_ && service_ && kind_ != 0; }

private:
    void Borrow();

    const UnicodeString name_;
    int32_t kind_;
    std::atomic<int32_t> priority_{0};
    int64_t interval_ = 0;
    std::atomic<int64_t> dueTime_{0};
    int32_t updateCount_ = 0;
    uint32_t flags_ = 0; // bit 0: a start was asked for while updating
    IVAQAsyncService* service_ = nullptr;
    IVAQAsyncExec* executor_ = nullptr;
};

} // namespace Vaqasync_ns
