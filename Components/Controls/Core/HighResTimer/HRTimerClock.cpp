// The clock of the high-resolution timer and its stepped form for tests.
#include "Components/Controls/Core/HighResTimer/HRTimerClock.h"

#include <algorithm>
#include <chrono>

namespace Vaqtimer_ns {

void THRTimerEvent::SetEvent() {
    std::lock_guard<std::mutex> g(clock_.lock_);
    set_ = true;
    clock_.cond_.notify_all();
}

void THRTimerEvent::ResetEvent() {
    std::lock_guard<std::mutex> g(clock_.lock_);
    set_ = false;
    clock_.cond_.notify_all();
}

bool THRTimerEvent::IsSet() {
    std::lock_guard<std::mutex> g(clock_.lock_);
    return set_;
}

uint64_t THRTimerClock::NowLocked() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t THRTimerClock::NowMs() {
    std::lock_guard<std::mutex> g(lock_);
    return NowLocked();
}

bool THRTimerClock::Ready(const TWaiter& waiter) {
    for (const THRTimerEvent* e : waiter.events)
        if (e->set_)
            return true;
    return waiter.limited && NowLocked() >= waiter.deadline;
}

void THRTimerClock::Block(std::unique_lock<std::mutex>& lock, const TWaiter& waiter) {
    if (!waiter.limited) {
        cond_.wait(lock);
        return;
    }
    const uint64_t now = NowLocked();
    if (now < waiter.deadline)
        cond_.wait_for(lock, std::chrono::milliseconds(waiter.deadline - now));
}

int THRTimerClock::WaitAny(std::initializer_list<THRTimerEvent*> events, int64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(lock_);
    const TWaiter waiter{events, NowLocked() + static_cast<uint64_t>(std::max<int64_t>(timeoutMs, 0)), timeoutMs >= 0};
    waiters_.push_back(&waiter);
    cond_.notify_all();
    int result = -1;
    for (;;) {
        int index = 0;
        for (THRTimerEvent* e : events) {
            if (e->set_) {
                if (!e->manual_)
                    e->set_ = false;
                result = index;
                break;
            }
            ++index;
        }
        if (result >= 0 || (waiter.limited && NowLocked() >= waiter.deadline))
            break;
        Block(lock, waiter);
    }
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
    cond_.notify_all();
    return result;
}

void THRTimerFakeClock::Block(std::unique_lock<std::mutex>& lock, const TWaiter&) {
    cond_.wait(lock);
}

bool THRTimerFakeClock::Quiet() {
    if (waiters_.empty())
        return false;
    for (const TWaiter* w : waiters_)
        if (Ready(*w))
            return false;
    return true;
}

void THRTimerFakeClock::Settle() {
    std::unique_lock<std::mutex> lock(lock_);
    cond_.wait(lock, [this] { return Quiet(); });
}

void THRTimerFakeClock::Advance(uint64_t ms) {
    std::unique_lock<std::mutex> lock(lock_);
    cond_.wait(lock, [this] { return Quiet(); });
    now_ += ms;
    cond_.notify_all();
    cond_.wait(lock, [this] { return Quiet(); });
}

} // namespace Vaqtimer_ns
