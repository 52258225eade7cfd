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
    IVAQAsyncExec* GetExecutor() override { return FExecutor; }
    bool SetPriority(int32_t index) override;
    bool WaitResult(int64_t ms) override;
    void SetInterval(int32_t ms) override { FInterval = ms; }

    UnicodeString GetName() override { return FName; }
    void Execute() override {}
    void Prepare() override {}
    bool ProcessResult() override { return false; }
    void ResetOnCancel() override {}
    void BeginUpdate() override;
    void EndUpdate() override;
    int32_t GetUpdateCount() override { return FUpdateCount; }
    bool IsCancelled() override;
    int32_t GetPriority() override { return FPriority.load(); }
    int32_t GetInterval() override { return static_cast<int32_t>(FInterval); }
    int64_t GetDueTime() override { return FDueTime.load(); }
    void ClearDueTime() override { FDueTime.store(0); }

    IVAQAsyncService* GetService() const { return FService; }
    int32_t GetKind() const { return FKind; }

protected:
    bool Attached() const { return FExecutor && FService && FKind != 0; }

private:
    void Borrow();

    const UnicodeString FName;
    int32_t FKind;
    std::atomic<int32_t> FPriority{0};
    int64_t FInterval = 0;
    std::atomic<int64_t> FDueTime{0};
    int32_t FUpdateCount = 0;
    uint32_t FFlags = 0; // bit 0: a start was asked for while updating
    IVAQAsyncService* FService = nullptr;
    IVAQAsyncExec* FExecutor = nullptr;
};

} // namespace Vaqasync_ns
