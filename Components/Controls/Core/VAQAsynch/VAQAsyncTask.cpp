// The task base: borrowing an executor, starts at once, delayed or deferred, synchronous runs and cancellation.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncTask.h"

#include "Components/Controls/Core/VAQAsynch/VAQAsyncExec.h"

namespace Vaqasync_ns {

TVAQAsyncTaskBase::TVAQAsyncTaskBase(int32_t kind, IVAQAsyncService* service, const UnicodeString& name)
    : FName(name), FKind(kind) {
    if (kind != 0 && service)
        SetService(service);
}

TVAQAsyncTaskBase::~TVAQAsyncTaskBase() {
    Detach();
}

void TVAQAsyncTaskBase::Borrow() {
    FExecutor = FService->GetExecutor(FKind);
    if (FExecutor)
        FExecutor->SetTask(this);
}

void TVAQAsyncTaskBase::SetService(IVAQAsyncService* service) {
    FFlags = 0;
    if (FService && FService != service && FExecutor) {
        FService->ReleaseExecutor(FExecutor);
        FExecutor = nullptr;
        FService = nullptr;
    }
    FService = service;
    if (FService && FKind != 0 && !FExecutor)
        Borrow();
}

void TVAQAsyncTaskBase::SetKind(int32_t kind) {
    const bool changed = kind != FKind;
    FKind = kind;
    if (FKind == 0 || !FService)
        return;
    if (FExecutor && changed) {
        FService->ReleaseExecutor(FExecutor);
        FExecutor = nullptr;
    }
    if (!FExecutor)
        Borrow();
}

bool TVAQAsyncTaskBase::Start(bool synchronous) {
    if (FUpdateCount == 0 && Attached())
        Cancel();
    if (synchronous) {
        IVAQAsyncExec* const borrowed = FExecutor;
        FExecutor = GetDummyExecutor();
        bool result = false;
        try {
            Prepare();
            Execute();
            result = ProcessResult();
        } catch (...) {
            FExecutor = borrowed;
            throw;
        }
        FExecutor = borrowed;
        return result;
    }
    if (!Attached())
        return false;
    if (FUpdateCount > 0) {
        FFlags |= 1u;
        return false;
    }
    if (FInterval == 0) {
        FExecutor->Trigger();
    } else {
        FExecutor->Cancel();
        FDueTime.store(AsyncNowMs() + FInterval);
        FService->DueTimeChanged();
    }
    return true;
}

void TVAQAsyncTaskBase::Cancel() {
    if (!Attached())
        return;
    FFlags &= ~1u;
    FExecutor->Cancel();
}

void TVAQAsyncTaskBase::Detach() {
    if (Attached())
        FService->ReleaseExecutor(FExecutor);
    FExecutor = nullptr;
    FService = nullptr;
}

bool TVAQAsyncTaskBase::SetPriority(int32_t index) {
    return FPriority.exchange(index) != index;
}

bool TVAQAsyncTaskBase::WaitResult(int64_t ms) {
    return Attached() ? FExecutor->WaitResult(ms) : false;
}

void TVAQAsyncTaskBase::BeginUpdate() {
    if (++FUpdateCount == 1)
        Cancel();
}

void TVAQAsyncTaskBase::EndUpdate() {
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && (FFlags & 1u) != 0)
        Start(false);
}

bool TVAQAsyncTaskBase::IsCancelled() {
    return Attached() ? FExecutor->IsCancelled() : false;
}

} // namespace Vaqasync_ns
