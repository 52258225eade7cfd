// The clock through which the high-resolution timer waits: events that one wait can watch together, the steady
// clock, and a stepped clock for tests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace Vaqtimer_ns {

class THRTimerClock;

// An event whose waits go through its clock (manual or automatic reset).
class THRTimerEvent {
public:
    THRTimerEvent(THRTimerClock& clock, bool manualReset, bool initialState)
        : FClock(clock), FManual(manualReset), FSet(initialState) {}
    THRTimerEvent(const THRTimerEvent&) = delete;
    THRTimerEvent& operator=(const THRTimerEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    bool IsSet();

private:
    friend class THRTimerClock;
    THRTimerClock& FClock;
    const bool FManual;
    bool FSet;
};

// The steady clock in milliseconds; waits end at the first set event or the time-out.
class THRTimerClock {
public:
    virtual ~THRTimerClock() = default;

    // Waits until one of the events is set (answers its position; an automatic event is reset) or timeoutMs passed
    // (negative: no limit; answers -1).
    int WaitAny(std::initializer_list<THRTimerEvent*> events, int64_t timeoutMs);
    uint64_t NowMs();

protected:
    struct TWaiter {
        std::initializer_list<THRTimerEvent*> events;
        uint64_t deadline;
        bool limited;
    };
    virtual uint64_t NowLocked();
    virtual void Block(std::unique_lock<std::mutex>& lock, const TWaiter& waiter);
    bool Ready(const TWaiter& waiter);

    std::mutex FLock;
    std::condition_variable FCond;
    std::vector<const TWaiter*> FWaiters;

private:
    friend class THRTimerEvent;
};

// A clock that stands still until the test steps it. Advance first waits until the other threads wait quietly (no
// set event, deadline ahead), steps the time and waits for quiet again.
class THRTimerFakeClock : public THRTimerClock {
public:
    void Advance(uint64_t ms);
    // Waits until at least one thread waits and none of the waits is ready to end.
    void Settle();

protected:
    uint64_t NowLocked() override { return FNow; }
    void Block(std::unique_lock<std::mutex>& lock, const TWaiter& waiter) override;

private:
    bool Quiet();
    uint64_t FNow = 0;
};

} // namespace Vaqtimer_ns
