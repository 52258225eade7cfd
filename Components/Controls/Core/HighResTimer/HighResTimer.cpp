// The high-resolution timer: its hidden window, its thread and the hand-over of ticks.
#include "Components/Controls/Core/HighResTimer/HighResTimer.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProcessTools.h"

#include <algorithm>

namespace Vaqtimer_ns {

namespace {

uint32_t Low32(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// Clears the running flag however the handler ends.
class TWorkingGuard {
public:
    explicit TWorkingGuard(std::atomic<bool>& flag) : FFlag(flag) {}
    ~TWorkingGuard() { FFlag.store(false); }
    TWorkingGuard(const TWorkingGuard&) = delete;
    TWorkingGuard& operator=(const TWorkingGuard&) = delete;

private:
    std::atomic<bool>& FFlag;
};

} // namespace

// ---- Timer ----

THighResTimer::THighResTimer(TGetNameEvent onGetName, std::shared_ptr<THRTimerClock> clock)
    : FOnGetName(std::move(onGetName)),
      FClock(clock ? std::move(clock) : std::make_shared<THRTimerClock>()),
      FStateEvent(*FClock, true, false),
      FAnswerEvent(*FClock, true, false) {
    FWindow = ::AllocateHWnd([this](HWND, UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });
    VAQLog(0x8005, u"THighResTimer::Init allocated new window handle(0x%08X)", static_cast<uint32_t>(FWindow));
    StartThread();
}

THighResTimer::~THighResTimer() {
    Vaqinfo_ns::TVAQFI trace(u"~THighResTimer::THighResTimer");
    SetEnabled(false);
    StopThread();
    VAQLog(0x205, u"%s Event handle closed", Name);
    ::DeallocateHWnd(FWindow);
}

const Platform::TPublishedClass& THighResTimer::GetPublishedClass() const {
    static const Platform::TPublishedClass cls = [] {
        Platform::TPublishedClass c(u"THighResTimer");
        c.AddInteger(
            u"Interval",
            [](const Platform::TComponent& t) {
                return static_cast<int32_t>(static_cast<const THighResTimer&>(t).GetInterval());
            },
            [](Platform::TComponent& t, int32_t v) {
                static_cast<THighResTimer&>(t).SetInterval(static_cast<uint32_t>(v));
            });
        c.AddBoolean(
            u"Working", [](const Platform::TComponent& t) { return static_cast<const THighResTimer&>(t).Working(); },
            nullptr);
        c.AddBoolean(
            u"Synced", [](const Platform::TComponent& t) { return static_cast<const THighResTimer&>(t).GetSynced(); },
            [](Platform::TComponent& t, bool v) { static_cast<THighResTimer&>(t).SetSynced(v); });
        c.AddOther(u"OnTimer");
        return c;
    }();
    return cls;
}

void THighResTimer::StartThread() {
    FThread = std::make_unique<THighResTimerThread>(*this, FSynced);
    FThread->Start();
}

void THighResTimer::StopThread() {
    if (!FThread)
        return;
    FThread->Terminate();
    VAQLog(0x205, u"%s Thread 0x%08x termination signaled", Name, FThread->ThreadID());
    FStateEvent.SetEvent();
    VAQLog(0x205, u"%s Thread event set. Waiting for end of thread", Name);
    FThread.reset();
    VAQLog(0x205, u"%s Killed thread", Name);
}

void THighResTimer::SetInterval(uint32_t ms) {
    if (FInterval.exchange(ms) != ms)
        FStateEvent.SetEvent();
}

void THighResTimer::SetEnabled(bool enabled) {
    if (FEnabled.load() == enabled)
        return;
    FEnabled.store(enabled);
    FAnswerEvent.ResetEvent();
    FStateEvent.SetEvent();
    if (FClock->WaitAny({&FAnswerEvent}, HRTimerAnswerWaitMs) < 0)
        VAQLog(0x202, u"Timeout on wait for response to state change; %s: State is now %d", Name,
               static_cast<int32_t>(enabled));
    else
        VAQLog(0x205, u"%s: State is now %d", Name, static_cast<int32_t>(enabled));
}

void THighResTimer::SetSynced(bool synced) {
    if (synced == FSynced)
        return;
    StopThread();
    FSynced = synced;
    StartThread();
}

void THighResTimer::SetOnTimer(TTimerEvent handler) {
    std::lock_guard<std::mutex> g(FHandlerLock);
    FOnTimer = std::move(handler);
}

uint64_t THighResTimer::ReleasedTicks() const {
    return FThread ? FThread->ReleasedTicks() : 0;
}

void THighResTimer::DoTimer() {
    if (!FEnabled.load())
        return;
    TTimerEvent handler;
    {
        std::lock_guard<std::mutex> g(FHandlerLock);
        handler = FOnTimer;
    }
    if (!handler || FWorking.exchange(true))
        return;
    TWorkingGuard guard(FWorking);
    handler(this);
}

LRESULT THighResTimer::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == VAQ_WM_HRTIMER_TICK) {
        if (FThread)
            FThread->Release();
        Vaqinfo_ns::TVAQExceptionStruct("HighResTimer", "THighResTimer::WndProc", 138, "DoTimer()").Call([&] {
            DoTimer();
        });
        return 0;
    }
    if (msg == WM_GETTEXT) {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        const size_t size = static_cast<size_t>(wParam);
        const UnicodeString text = Platform::Format(u"THighResTimer(0x%08x)", Low32(this));
        if (!buffer || size == 0)
            return 0;
        const size_t n = std::min(text.size(), size - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(std::min(text.size(), size));
    }
    return 0;
}

// ---- Thread ----

THighResTimerThread::THighResTimerThread(THighResTimer& timer, bool synced)
    : FTimer(timer), FClock(*timer.FClock), FReleased(*timer.FClock, false, true), FSynced(synced) {}

THighResTimerThread::~THighResTimerThread() {
    TerminateAndWait();
}

UnicodeString THighResTimerThread::NameText(const char16_t* fallback) const {
    return FTimer.FOnGetName ? FTimer.FOnGetName() : UnicodeString(fallback);
}

void THighResTimerThread::HandOver() {
    if (FSynced) {
        Vaqutil_ns::PostMessageChecked(FTimer.FWindow, VAQ_WM_HRTIMER_TICK, 0, 0, u"THighResTimerThread::Execute");
        return;
    }
    FReleased.SetEvent();
    try {
        Vaqinfo_ns::TVAQExceptionStruct("HighResTimerThread", "THighResTimerThread::DoTimer", 132, "HRT->DoTimer()")
            .Call([&] { FTimer.DoTimer(); });
    } catch (...) {
        // Reported by the guard; the loop goes on.
    }
}

void THighResTimerThread::Execute() {
    Platform::SetCurrentThreadName(NameText(u"VAQ_HRTIMER").ToUtf8());
    VAQLog(0x8004, u"THighResTimerThread::Execute - %s(0x%08X) wnd-handle(0x%08x) -> enter loop ...", NameText(u"this"),
           ThreadID(), static_cast<uint32_t>(FTimer.FWindow));
    uint16_t timeouts = 0;
    while (!Terminated()) {
        const int64_t wait = FTimer.FEnabled.load() ? static_cast<int64_t>(FTimer.FInterval.load()) : -1;
        const int result = FClock.WaitAny({&FTimer.FStateEvent}, wait);
        if (Terminated())
            break;
        if (result < 0) {
            const uint64_t start = FClock.NowMs();
            const int release = FClock.WaitAny({&FReleased, &FTimer.FStateEvent}, HRTimerReleaseWaitMs);
            if (release == 0) {
                const uint64_t count = ++FReleasedCount;
                timeouts = 0;
                const uint64_t waited = FClock.NowMs() - start;
                if (waited > FTimer.FInterval.load())
                    VAQLog(0x8003,
                           u"%s(0x%08X) - Detected notable deferment(%lli ms) of next timer call release, tmr-iv(%u "
                           u"ms) wnd(0x%08x) released-tmrcalls(%lli)!",
                           NameText(u"THighResTimerThread::Execute"), ThreadID(), static_cast<long long>(waited),
                           FTimer.FInterval.load(), static_cast<uint32_t>(FTimer.FWindow),
                           static_cast<long long>(count));
                HandOver();
            } else if (release < 0) {
                ++timeouts;
                if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 1)
                    VAQLog(0x8001,
                           u"%s(0x%08X) - timeout(%u ms) on wait for preceding timer call, TOs-count(%hu), "
                           u"wnd(0x%08x)!",
                           NameText(u"THighResTimerThread::Execute"), ThreadID(),
                           static_cast<uint32_t>(HRTimerReleaseWaitMs), timeouts,
                           static_cast<uint32_t>(FTimer.FWindow));
            } else {
                FTimer.FStateEvent.ResetEvent();
                FTimer.FAnswerEvent.SetEvent();
            }
        } else {
            FTimer.FStateEvent.ResetEvent();
            FTimer.FAnswerEvent.SetEvent();
        }
    }
}

} // namespace Vaqtimer_ns
