// The task base: borrowing an executor, starts at once, delayed or deferred, synchronous runs and cancellation.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncTask.h"

#include "Components/Controls/Core/VAQAsynch/VAQAsyncExec.h"

namespace Vaqasync_ns {

TVAQAsyncTaskBase::TVAQAsyncTaskBase(int32_t kind, IVAQAsyncService* service, const UnicodeString& name)
    : name_(name), kind_(kind) {
    if (kind != 0 && service)
        SetService(service);
}

TVAQAsyncTaskBase::~TVAQAsyncTaskBase() {
    Detach();
}

void TVAQAsyncTaskBase::Borrow() {
    executor_ = service_->GetExecutor(kind_);
    if (executor_)
        executor_->SetTask(this);
}

void TVAQAsyncTaskBase::SetService(IVAQAsyncService* service) {
    flags_ = 0;
    if (service_ && service_ != service && executor_) {
        service_->ReleaseExecutor(executor_);
        executor_ = nullptr;
        service_ = nullptr;
    }
    service_ = service;
    if (service_ && kind_ != 0 && !executor_)
        Borrow();
}

void TVAQAsyncTaskBase::SetKind(int32_t kind) {
    const bool changed = kind != kind_;
    kind_ = kind;
    if (kind_ == 0 || !service_)
        return;
    if (executor_ && changed) {
        service_->ReleaseExecutor(executor_);
        executor_ = nullptr;
    }
    if (!executor_)
        Borrow();
}

bool TVAQAsyncTaskBase::Start(bool synchronous) {
    if (updateCount_ == 0 && Attached())
        Cancel();
    if (synchronous) {
        IVAQAsyncExec* const borrowed = executor_;
        executor_ = GetDummyExecutor();
        bool result = false;
        try {
            Prepare();
            Execute();
            result = ProcessResult();
        } catch (...) {
            executor_ = borrowed;
            throw;
        }
        executor_ = borrowed;
        return result;
    }
    if (!Attached())
        return false;
    if (updateCount_ > 0) {
        flags_ |= 1u;
        return false;
    }
    if (interval_ == 0) {
        executor_->Trigger();
    } else {
        executor_->Cancel();
        dueTime_.store(AsyncNowMs() + interval_);
        service_->DueTimeChanged();
    }
    return true;
}

void TVAQAsyncTaskBase::Cancel() {
    if (!Attached())
        return;
    flags_ &= ~1u;
    executor_->Cancel();
}

void TVAQAsyncTaskBase::Detach() {
    if (Attached())
        service_->ReleaseExecutor(executor_);
    executor_ = nullptr;
    service_ = nullptr;
}

bool TVAQAsyncTaskBase::SetPriority(int32_t index) {
    return priority_.exchange(index) != index;
}

bool TVAQAsyncTaskBase::WaitResult(int64_t ms) {
    return Attached() ? executor_->WaitResult(ms) : false;
}

void TVAQAsyncTaskBase::BeginUpdate() {
    if (++updateCount_ == 1)
        Cancel();
}

void TVAQAsyncTaskBase::EndUpdate() {
    if (updateCount_ > 0)
        --updateCount_;
    if (updateCount_ == 0 && (flags_ & 1u) != 0)
        Start(false);
}

bool TVAQAsyncTaskBase::IsCancelled() {
    return Attached() ? executor_->IsCancelled() : false;
}

} // namespace Vaqasync_ns
