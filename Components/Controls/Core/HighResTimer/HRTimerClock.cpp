// The clock of the high-resolution timer and its stepped form for tests.
#include "Components/Controls/Core/HighResTimer/HRTimerClock.h"

#include <algorithm>
#include <chrono>

namespace Vaqtimer_ns {

void THRTimerEvent::SetEvent() {
    std::lock_guard<std::mutex> g(FClock.FLock);
    FSet = true;
    FClock.FCond.notify_all();
}

void THRTimerEvent::ResetEvent() {
    std::lock_guard<std::mutex> g(FClock.FLock);
    FSet = false;
    FClock.FCond.notify_all();
}

bool THRTimerEvent::IsSet() {
    std::lock_guard<std::mutex> g(FClock.FLock);
    return FSet;
}

uint64_t THRTimerClock::NowLocked() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t THRTimerClock::NowMs() {
    std::lock_guard<std::mutex> g(FLock);
    return NowLocked();
}

bool THRTimerClock::Ready(const TWaiter& waiter) {
    for (const THRTimerEvent* e : waiter.events)
        if (e->FSet)
            return true;
    return waiter.limited && NowLocked() >= waiter.deadline;
}

void THRTimerClock::Block(std::unique_lock<std::mutex>& lock, const TWaiter& waiter) {
    if (!waiter.limited) {
        FCond.wait(lock);
        return;
    }
    const uint64_t now = NowLocked();
    if (now < waiter.deadline)
        FCond.wait_for(lock, std::chrono::milliseconds(waiter.deadline - now));
}

int THRTimerClock::WaitAny(std::initializer_list<THRTimerEvent*> events, int64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(FLock);
    const TWaiter waiter{events, NowLocked() + static_cast<uint64_t>(std::max<int64_t>(timeoutMs, 0)), timeoutMs >= 0};
    FWaiters.push_back(&waiter);
    FCond.notify_all();
    int result = -1;
    for (;;) {
        int index = 0;
        for (THRTimerEvent* e : events) {
            if (e->FSet) {
                if (!e->FManual)
                    e->FSet = false;
                result = index;
                break;
            }
            ++index;
        }
        if (result >= 0 || (waiter.limited && NowLocked() >= waiter.deadline))
            break;
        Block(lock, waiter);
    }
    FWaiters.erase(std::find(FWaiters.begin(), FWaiters.end(), &waiter));
    FCond.notify_all();
    return result;
}

void THRTimerFakeClock::Block(std::unique_lock<std::mutex>& lock, const TWaiter&) {
    FCond.wait(lock);
}

bool THRTimerFakeClock::Quiet() {
    if (FWaiters.empty())
        return false;
    for (const TWaiter* w : FWaiters)
        if (Ready(*w))
            return false;
    return true;
}

void THRTimerFakeClock::Settle() {
    std::unique_lock<std::mutex> lock(FLock);
    FCond.wait(lock, [this] { return Quiet(); });
}

void THRTimerFakeClock::Advance(uint64_t ms) {
    std::unique_lock<std::mutex> lock(FLock);
    FCond.wait(lock, [this] { return Quiet(); });
    FNow += ms;
    FCond.notify_all();
    FCond.wait(lock, [this] { return Quiet(); });
}

} // namespace Vaqtimer_ns
