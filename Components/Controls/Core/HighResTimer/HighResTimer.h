// THighResTimer: a timer whose ticks a thread of its own times and hands to the GUI thread through a hidden window,
// at most one tick outstanding.
#pragma once

#include "Components/Controls/Core/HighResTimer/HRTimerClock.h"
#include "Platform/Messages.h"
#include "Platform/PublishedProps.h"
#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace Vaqtimer_ns {

// The tick message to the timer's hidden window.
constexpr UINT VAQ_WM_HRTIMER_TICK = 0x5700;
// How long the thread waits for the previous tick to be taken, and the GUI for the thread's answer.
constexpr int64_t HRTimerReleaseWaitMs = 500;
constexpr int64_t HRTimerAnswerWaitMs = 1000;

class THighResTimerThread;

// Made, used and destroyed on the GUI thread (the thread that owns its window). Synced ticks run OnTimer on that
// thread; unsynced ones on the timer thread, where the handler must not touch GUI objects.
class THighResTimer : public Platform::TComponent {
public:
    using TGetNameEvent = std::function<UnicodeString()>;
    using TTimerEvent = std::function<void(THighResTimer* Sender)>;

    // The clock times the waits (default the steady clock).
    explicit THighResTimer(TGetNameEvent onGetName = {}, std::shared_ptr<THRTimerClock> clock = {});
    ~THighResTimer() override;
    THighResTimer(const THighResTimer&) = delete;
    THighResTimer& operator=(const THighResTimer&) = delete;

    uint32_t GetInterval() const { return FInterval.load(); }
    // A new interval restarts the current wait.
    void SetInterval(uint32_t ms);
    bool GetEnabled() const { return FEnabled.load(); }
    // Waits up to 1000 ms for the thread's answer; the new state stands either way.
    void SetEnabled(bool enabled);
    bool GetSynced() const { return FSynced; }
    // Replaces the thread.
    void SetSynced(bool synced);
    bool Working() const { return FWorking.load(); }
    void SetOnTimer(TTimerEvent handler);
    HWND Window() const { return FWindow; }
    uint64_t ReleasedTicks() const;

    // The tick: runs OnTimer when enabled and not already running.
    void DoTimer();

    const Platform::TPublishedClass& GetPublishedClass() const override;

private:
    friend class THighResTimerThread;
    void StartThread();
    void StopThread();
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    TGetNameEvent FOnGetName;
    std::shared_ptr<THRTimerClock> FClock;
    std::atomic<uint32_t> FInterval{1000};
    std::atomic<bool> FEnabled{false};
    std::atomic<bool> FWorking{false};
    bool FSynced = true;
    std::mutex FHandlerLock;
    TTimerEvent FOnTimer;
    THRTimerEvent FStateEvent;
    THRTimerEvent FAnswerEvent;
    HWND FWindow = 0;
    std::unique_ptr<THighResTimerThread> FThread;
};

class THighResTimerThread : public Platform::TThread {
public:
    THighResTimerThread(THighResTimer& timer, bool synced);
    ~THighResTimerThread() override;

    // Lets the next tick go: the previous one was taken.
    void Release() { FReleased.SetEvent(); }
    uint64_t ReleasedTicks() const { return FReleasedCount.load(); }

protected:
    void Execute() override;

private:
    UnicodeString NameText(const char16_t* fallback) const;
    void HandOver();

    THighResTimer& FTimer;
    THRTimerClock& FClock;
    THRTimerEvent FReleased;
    const bool FSynced;
    std::atomic<uint64_t> FReleasedCount{0};
};

} // namespace Vaqtimer_ns
