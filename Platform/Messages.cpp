// The in-process message dispatcher: per-thread queues, windows, sent-message waits, timers and main-thread calls.
#include "Platform/Messages.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

struct TThreadQueue;

// Something a thread waits for: a sent message or a Synchronize call. Its fields are written by
// the thread that handles it before done is set under the waiter's queue lock.
struct TCompletion {
    explicit TCompletion(std::shared_ptr<TThreadQueue> w) : waiter(std::move(w)) {}
    std::shared_ptr<TThreadQueue> waiter;
    bool done = false;      // guarded by waiter->lock
    bool delivered = false; // a procedure (or the call) ran
    LRESULT result = 0;
    std::exception_ptr error;
};

struct TSentMessage : TCompletion {
    TSentMessage(std::shared_ptr<TThreadQueue> w, const TMsg& m) : TCompletion(std::move(w)), msg(m) {}
    TMsg msg;
};

// A timer's interval and due time are on the message clock, in milliseconds.
struct TTimer {
    HWND wnd;
    UINT_PTR id;
    int64_t interval;
    int64_t due;
};

// The message queue of one thread.
struct TThreadQueue {
    explicit TThreadQueue(uint32_t tid) : threadId(tid) {}
    const uint32_t threadId;
    std::mutex lock;
    std::condition_variable wake;
    bool alive = true;
    std::deque<TMsg> posted;
    std::deque<std::shared_ptr<TSentMessage>> sent;
    std::vector<TTimer> timers;
    bool quit = false;
    int quitCode = 0;
};

struct TWindow {
    std::shared_ptr<const TWndMethod> proc;
    std::shared_ptr<TThreadQueue> owner;
};

// A call for the main thread; a Synchronize call carries the completion its caller waits for.
struct TMainCall {
    std::function<void()> fn;
    std::shared_ptr<TCompletion> completion;
    const void* owner = nullptr;
};

struct TDispatcher {
    std::mutex lock; // windows, threads, nextHandle
    std::map<HWND, TWindow> windows;
    std::unordered_map<uint32_t, std::shared_ptr<TThreadQueue>> threads;
    HWND nextHandle = 0x10000;

    std::mutex callsLock; // calls, endedMain
    std::deque<TMainCall> calls;
    std::atomic<size_t> callsPending{0};
    std::atomic<size_t> syncPending{0};
    uint32_t endedMain = 0;

    std::mutex hookLock;
    Platform::TMessageExceptionHandler hook;

    std::mutex wakeLock;
    std::shared_ptr<const std::function<void()>> wakeHook;
    std::atomic<bool> hasWakeHook{false};

    std::mutex clockLock;
    std::shared_ptr<const Platform::TMessageClock> clock; // null: the steady clock
    std::atomic<bool> hasClock{false};
};

TDispatcher& D() {
    static TDispatcher* d = new TDispatcher; // outlives every thread, the main thread's end included
    return *d;
}

thread_local uint32_t t_lastPostError = ERROR_SUCCESS;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now().time_since_epoch()).count();
}

// The message clock's reading in milliseconds.
int64_t NowMs() {
    TDispatcher& d = D();
    if (!d.hasClock.load(std::memory_order_acquire))
        return SteadyMs();
    std::shared_ptr<const Platform::TMessageClock> clock;
    {
        std::lock_guard<std::mutex> g(d.clockLock);
        clock = d.clock;
    }
    return clock && *clock ? (*clock)() : SteadyMs();
}

// Tells the loop that drives the main thread that something waits there; no dispatcher lock held.
void WakeMainHook() {
    TDispatcher& d = D();
    if (!d.hasWakeHook.load(std::memory_order_acquire))
        return;
    std::shared_ptr<const std::function<void()>> hook;
    {
        std::lock_guard<std::mutex> g(d.wakeLock);
        hook = d.wakeHook;
    }
    if (hook && *hook)
        (*hook)();
}

void WakeMainHookFor(uint32_t threadId) {
    if (threadId == Platform::MainThreadId())
        WakeMainHook();
}

void EndThreadQueue(const std::shared_ptr<TThreadQueue>& q);

// Owns the calling thread's queue and ends it with the thread.
struct TQueueOwner {
    TQueueOwner() : queue(std::make_shared<TThreadQueue>(Platform::GetCurrentThreadId())) {
        TDispatcher& d = D();
        std::lock_guard<std::mutex> g(d.lock);
        d.threads[queue->threadId] = queue;
    }
    ~TQueueOwner() { EndThreadQueue(queue); }
    std::shared_ptr<TThreadQueue> queue;
};

const std::shared_ptr<TThreadQueue>& OwnQueue() {
    thread_local TQueueOwner owner;
    return owner.queue;
}

std::shared_ptr<TThreadQueue> FindThread(uint32_t tid) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    auto it = d.threads.find(tid);
    return it == d.threads.end() ? nullptr : it->second;
}

// The window's entry; empty when the window is unknown.
TWindow FindWindow(HWND wnd) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    auto it = d.windows.find(wnd);
    return it == d.windows.end() ? TWindow{} : it->second;
}

// Wakes a thread waiting on its queue after a change it cannot see under its own lock.
void WakeQueue(TThreadQueue& q) {
    { std::lock_guard<std::mutex> g(q.lock); }
    q.wake.notify_all();
}

void Complete(TCompletion& c) {
    {
        std::lock_guard<std::mutex> g(c.waiter->lock);
        c.done = true;
    }
    c.waiter->wake.notify_all();
}

// Completes and hands the last reference to the waiter: the handling thread lets go of the
// completion under the waiter's lock, so the completion (and an exception it carries) is freed by
// the thread that reads it.
void Complete(std::shared_ptr<TCompletion>&& c) {
    const std::shared_ptr<TThreadQueue> waiter = c->waiter;
    {
        std::lock_guard<std::mutex> g(waiter->lock);
        c->done = true;
        c.reset();
    }
    waiter->wake.notify_all();
}

void ReportException(std::exception_ptr error, HWND wnd, UINT msg) {
    Platform::TMessageExceptionHandler hook;
    {
        TDispatcher& d = D();
        std::lock_guard<std::mutex> g(d.hookLock);
        hook = d.hook;
    }
    if (hook) {
        hook(error, wnd, msg);
        return;
    }
    Platform::OutputDebugString(Platform::Format(u"Exception in window procedure (window 0x%08llX, message 0x%04X): %s",
                                                 static_cast<unsigned long long>(wnd), msg,
                                                 Platform::ExceptionText(error)));
}

// Whether the procedure running on this thread answers a sent message (not a posted one or a timer).
thread_local bool t_inSend = false;

LRESULT CallProc(const TWindow& w, const TMsg& m, bool sent = false) {
    struct TSendScope {
        bool previous;
        explicit TSendScope(bool now) : previous(t_inSend) { t_inSend = now; }
        ~TSendScope() { t_inSend = previous; }
    } scope(sent);
    return *w.proc ? (*w.proc)(m.hwnd, m.message, m.wParam, m.lParam) : 0;
}

// Calls the procedure of a window of queue q; exceptions go to the handler.
LRESULT DispatchOn(const TThreadQueue& q, const TMsg& m) {
    if (m.hwnd == 0)
        return 0;
    const TWindow w = FindWindow(m.hwnd);
    if (!w.proc || w.owner.get() != &q)
        return 0;
    try {
        return CallProc(w, m);
    } catch (...) {
        ReportException(std::current_exception(), m.hwnd, m.message);
        return 0;
    }
}

void HandleSent(const TThreadQueue& q, TSentMessage& m) {
    // The sender is released whatever the handler of an exception does.
    struct TRelease {
        TSentMessage& m;
        ~TRelease() { Complete(m); }
    } release{m};
    const TWindow w = FindWindow(m.msg.hwnd);
    if (!w.proc || w.owner.get() != &q)
        return; // the window went before its message was handled
    m.delivered = true;
    try {
        m.result = CallProc(w, m.msg, true);
    } catch (...) {
        m.result = 0;
        ReportException(std::current_exception(), m.msg.hwnd, m.msg.message);
    }
}

bool ProcessSentOn(TThreadQueue& q) {
    bool any = false;
    for (;;) {
        std::shared_ptr<TSentMessage> m;
        {
            std::lock_guard<std::mutex> g(q.lock);
            if (q.sent.empty())
                break;
            m = std::move(q.sent.front());
            q.sent.pop_front();
        }
        any = true;
        HandleSent(q, *m);
    }
    return any;
}

// Runs the main-thread calls pending now, or only the Synchronize ones.
bool RunMainCalls(bool syncOnly) {
    TDispatcher& d = D();
    size_t budget = syncOnly ? d.syncPending.load() : d.callsPending.load();
    bool any = false;
    while (budget-- > 0) {
        TMainCall call;
        {
            std::lock_guard<std::mutex> g(d.callsLock);
            auto it = syncOnly ? std::find_if(d.calls.begin(), d.calls.end(),
                                              [](const TMainCall& c) { return c.completion != nullptr; })
                               : d.calls.begin();
            if (it == d.calls.end())
                break;
            call = std::move(*it);
            d.calls.erase(it);
            d.callsPending.fetch_sub(1);
            if (call.completion)
                d.syncPending.fetch_sub(1);
        }
        any = true;
        if (call.completion) {
            try {
                call.fn();
            } catch (...) {
                call.completion->error = std::current_exception();
            }
            Complete(std::move(call.completion));
        } else {
            try {
                call.fn();
            } catch (...) {
                ReportException(std::current_exception(), 0, WM_NULL);
            }
        }
    }
    return any;
}

bool AnswerSent(TThreadQueue& q, bool isMain) {
    bool any = false;
    for (;;) {
        bool step = ProcessSentOn(q);
        if (isMain)
            step = RunMainCalls(true) || step;
        if (!step)
            return any;
        any = true;
    }
}

bool SentPending(const TThreadQueue& q, bool isMain) {
    return !q.sent.empty() || (isMain && D().syncPending.load() > 0);
}

// Waits until c is done (or the deadline passes), answering what is sent to this thread meanwhile.
bool WaitForCompletion(TThreadQueue& q, TCompletion& c, std::optional<TClock::time_point> deadline) {
    const bool isMain = Platform::IsMainThread();
    for (;;) {
        AnswerSent(q, isMain);
        std::unique_lock<std::mutex> g(q.lock);
        auto ready = [&] { return c.done || SentPending(q, isMain); };
        if (deadline) {
            if (!q.wake.wait_until(g, *deadline, ready))
                return false;
        } else {
            q.wake.wait(g, ready);
        }
        if (c.done)
            return true;
    }
}

// Under q.lock: the message-clock time of the earliest timer, if any.
std::optional<int64_t> NextTimer(const TThreadQueue& q) {
    std::optional<int64_t> next;
    for (const TTimer& t : q.timers)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

// Under q.lock: whether anything waits for the thread.
bool AnythingPending(const TThreadQueue& q, bool isMain, int64_t now) {
    if (!q.posted.empty() || !q.sent.empty() || q.quit)
        return true;
    if (isMain && D().callsPending.load() > 0)
        return true;
    const auto next = NextTimer(q);
    return next && *next <= now;
}

// Waits on the thread's own queue until pending(q) holds or the time-out passes; wakes for the
// next timer so that the predicate can see it due. The time-out is real time; a timer's wait is its
// distance on the message clock, taken as real time from now.
template <class P>
bool WaitOwn(int64_t timeoutMs, P pending) {
    TThreadQueue& q = *OwnQueue();
    const bool isMain = Platform::IsMainThread();
    std::optional<TClock::time_point> deadline;
    if (timeoutMs >= 0)
        deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> g(q.lock);
    for (;;) {
        const auto now = TClock::now();
        const int64_t clockNow = NowMs();
        if (pending(q, isMain, clockNow))
            return true;
        if (deadline && now >= *deadline)
            return false;
        std::optional<TClock::time_point> until = deadline;
        if (const auto next = NextTimer(q)) {
            const auto timerAt = now + std::chrono::milliseconds(std::max<int64_t>(*next - clockNow, 0));
            if (!until || timerAt < *until)
                until = timerAt;
        }
        if (until)
            q.wake.wait_until(g, *until);
        else
            q.wake.wait(g);
    }
}

// Takes one due timer of the window (any window for 0) as a WM_TIMER message; under q.lock.
bool TakeDueTimer(TThreadQueue& q, HWND filter, bool remove, TMsg& msg) {
    const int64_t now = NowMs();
    for (TTimer& t : q.timers) {
        if (t.due > now || (filter != 0 && t.wnd != filter))
            continue;
        msg = TMsg{t.wnd, WM_TIMER, t.id, 0};
        if (remove)
            t.due = now + t.interval;
        return true;
    }
    return false;
}

bool FireDueTimers(TThreadQueue& q) {
    std::vector<std::pair<HWND, UINT_PTR>> due;
    {
        std::lock_guard<std::mutex> g(q.lock);
        const int64_t now = NowMs();
        for (TTimer& t : q.timers) {
            if (t.due > now)
                continue;
            due.emplace_back(t.wnd, t.id);
            t.due = now + t.interval;
        }
    }
    for (const auto& entry : due) {
        const HWND wnd = entry.first;
        const UINT_PTR id = entry.second;
        bool still;
        {
            // A procedure that ran before may have killed this timer.
            std::lock_guard<std::mutex> g(q.lock);
            still = std::any_of(q.timers.begin(), q.timers.end(),
                                [&](const TTimer& t) { return t.wnd == wnd && t.id == id; });
        }
        if (!still)
            continue;
        if (!IsWindow(wnd)) {
            // The window went while its timer was being started.
            std::lock_guard<std::mutex> g(q.lock);
            std::erase_if(q.timers, [&](const TTimer& t) { return t.wnd == wnd; });
            continue;
        }
        DispatchOn(q, TMsg{wnd, WM_TIMER, id, 0});
    }
    return !due.empty();
}

uint32_t PostTo(TThreadQueue& q, const TMsg& m) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (!q.alive)
            return m.hwnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_THREAD_ID;
        if (q.posted.size() >= Platform::PostedMessageLimit)
            return ERROR_NOT_ENOUGH_QUOTA;
        q.posted.push_back(m);
    }
    q.wake.notify_all();
    WakeMainHookFor(q.threadId);
    return ERROR_SUCCESS;
}

void EndThreadQueue(const std::shared_ptr<TThreadQueue>& q) {
    TDispatcher& d = D();
    {
        std::lock_guard<std::mutex> g(d.lock);
        auto it = d.threads.find(q->threadId);
        if (it != d.threads.end() && it->second == q)
            d.threads.erase(it);
        std::erase_if(d.windows, [&](const auto& e) { return e.second.owner == q; });
    }
    std::deque<std::shared_ptr<TSentMessage>> sent;
    {
        std::lock_guard<std::mutex> g(q->lock);
        q->alive = false;
        sent.swap(q->sent);
        q->posted.clear();
        q->timers.clear();
    }
    for (auto& m : sent)
        Complete(*m); // result 0, never delivered
    if (q->threadId != Platform::MainThreadId())
        return;
    // The main thread has ended: its calls can never run.
    std::deque<TMainCall> calls;
    {
        std::lock_guard<std::mutex> g(d.callsLock);
        d.endedMain = q->threadId;
        calls.swap(d.calls);
        d.callsPending.store(0);
        d.syncPending.store(0);
    }
    for (TMainCall& c : calls) {
        if (!c.completion)
            continue;
        c.completion->error = std::make_exception_ptr(std::runtime_error("The main thread has ended"));
        Complete(*c.completion);
    }
}

void QueueMainCall(TMainCall call) {
    TDispatcher& d = D();
    {
        std::lock_guard<std::mutex> g(d.callsLock);
        if (d.endedMain != 0 && d.endedMain == Platform::MainThreadId())
            throw std::runtime_error("The main thread has ended");
        if (call.completion)
            d.syncPending.fetch_add(1);
        d.calls.push_back(std::move(call));
        d.callsPending.fetch_add(1);
    }
    if (auto main = FindThread(Platform::MainThreadId()))
        WakeQueue(*main);
    WakeMainHook();
}

// Sends across threads; answers whether the message was handled in time.
bool SendAcross(const TWindow& w, const TMsg& m, std::optional<TClock::time_point> deadline, LRESULT& result) {
    const auto& own = OwnQueue();
    auto sent = std::make_shared<TSentMessage>(own, m);
    {
        std::lock_guard<std::mutex> g(w.owner->lock);
        if (!w.owner->alive)
            return false;
        w.owner->sent.push_back(sent);
    }
    w.owner->wake.notify_all();
    WakeMainHookFor(w.owner->threadId);
    if (!WaitForCompletion(*own, *sent, deadline)) {
        {
            std::lock_guard<std::mutex> g(w.owner->lock);
            auto it = std::find(w.owner->sent.begin(), w.owner->sent.end(), sent);
            if (it != w.owner->sent.end()) {
                w.owner->sent.erase(it);
                return false;
            }
        }
        // Already taken: the procedure may use memory the caller passed, so wait for it.
        WaitForCompletion(*own, *sent, std::nullopt);
    }
    result = sent->result;
    return sent->delivered;
}

bool Send(const TMsg& m, std::optional<TClock::time_point> deadline, LRESULT& result) {
    const TWindow w = FindWindow(m.hwnd);
    if (!w.owner)
        return false;
    if (w.owner == OwnQueue()) {
        result = CallProc(w, m, true);
        return true;
    }
    return SendAcross(w, m, deadline, result);
}

} // namespace

HWND AllocateHWnd(TWndMethod proc) {
    const auto& own = OwnQueue();
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    const HWND wnd = d.nextHandle++;
    d.windows.emplace(wnd, TWindow{std::make_shared<const TWndMethod>(std::move(proc)), own});
    return wnd;
}

void DeallocateHWnd(HWND wnd) {
    std::shared_ptr<TThreadQueue> owner;
    {
        TDispatcher& d = D();
        std::lock_guard<std::mutex> g(d.lock);
        auto it = d.windows.find(wnd);
        if (it == d.windows.end())
            return;
        owner = std::move(it->second.owner);
        d.windows.erase(it);
    }
    std::lock_guard<std::mutex> g(owner->lock);
    std::erase_if(owner->timers, [&](const TTimer& t) { return t.wnd == wnd; });
}

bool IsWindow(HWND wnd) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    return d.windows.count(wnd) != 0;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const TWindow w = FindWindow(wnd);
    t_lastPostError = w.owner ? PostTo(*w.owner, TMsg{wnd, msg, wParam, lParam}) : ERROR_INVALID_WINDOW_HANDLE;
    return t_lastPostError == ERROR_SUCCESS;
}

bool PostThreadMessage(uint32_t threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto q = FindThread(threadId);
    t_lastPostError = q ? PostTo(*q, TMsg{0, msg, wParam, lParam}) : ERROR_INVALID_THREAD_ID;
    return t_lastPostError == ERROR_SUCCESS;
}

void PostQuitMessage(int exitCode) {
    TThreadQueue& q = *OwnQueue();
    std::lock_guard<std::mutex> g(q.lock);
    q.quit = true;
    q.quitCode = exitCode;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    Send(TMsg{wnd, msg, wParam, lParam}, std::nullopt, result);
    return result;
}

bool SendMessageTimeout(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT* result) {
    LRESULT r = 0;
    const bool handled = Send(TMsg{wnd, msg, wParam, lParam}, TClock::now() + std::chrono::milliseconds(timeoutMs), r);
    if (result)
        *result = r;
    return handled;
}

bool PeekMessage(TMsg& msg, bool remove, HWND filter) {
    TThreadQueue& q = *OwnQueue();
    AnswerSent(q, Platform::IsMainThread());
    std::lock_guard<std::mutex> g(q.lock);
    auto it =
        std::find_if(q.posted.begin(), q.posted.end(), [&](const TMsg& m) { return filter == 0 || m.hwnd == filter; });
    if (it != q.posted.end()) {
        msg = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    if (TakeDueTimer(q, filter, remove, msg))
        return true;
    if (q.quit) {
        msg = TMsg{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0};
        if (remove)
            q.quit = false;
        return true;
    }
    return false;
}

bool GetMessage(TMsg& msg) {
    for (;;) {
        if (Platform::IsMainThread())
            Platform::CheckSynchronize();
        if (PeekMessage(msg, true))
            return msg.message != WM_QUIT;
        Platform::WaitMessage(-1);
    }
}

LRESULT DispatchMessage(const TMsg& msg) {
    return DispatchOn(*OwnQueue(), msg);
}

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT ms) {
    if (id == 0)
        return 0;
    const TWindow w = FindWindow(wnd);
    if (!w.owner)
        return 0;
    const int64_t interval = std::max<UINT>(ms, 1);
    {
        std::lock_guard<std::mutex> g(w.owner->lock);
        if (!w.owner->alive)
            return 0;
        auto it = std::find_if(w.owner->timers.begin(), w.owner->timers.end(),
                               [&](const TTimer& t) { return t.wnd == wnd && t.id == id; });
        const TTimer timer{wnd, id, interval, NowMs() + interval};
        if (it != w.owner->timers.end())
            *it = timer;
        else
            w.owner->timers.push_back(timer);
    }
    w.owner->wake.notify_all();
    WakeMainHookFor(w.owner->threadId);
    return id;
}

bool KillTimer(HWND wnd, UINT_PTR id) {
    const std::shared_ptr<TThreadQueue> q = FindWindow(wnd).owner;
    if (!q)
        return false;
    std::lock_guard<std::mutex> g(q->lock);
    return std::erase_if(q->timers, [&](const TTimer& t) { return t.wnd == wnd && t.id == id; }) != 0;
}

namespace Platform {

bool InSendMessage() {
    return t_inSend;
}

uint32_t GetLastPostError() {
    return t_lastPostError;
}

uint32_t GetWindowThreadId(HWND wnd) {
    const TWindow w = FindWindow(wnd);
    return w.owner ? w.owner->threadId : 0;
}

bool ProcessMessages() {
    TThreadQueue& q = *OwnQueue();
    const bool isMain = IsMainThread();
    bool any = AnswerSent(q, isMain);
    if (isMain)
        any = RunMainCalls(false) || any;
    size_t budget;
    {
        std::lock_guard<std::mutex> g(q.lock);
        budget = q.posted.size();
    }
    while (budget-- > 0) {
        AnswerSent(q, isMain);
        TMsg m;
        {
            std::lock_guard<std::mutex> g(q.lock);
            if (q.posted.empty())
                break;
            m = q.posted.front();
            q.posted.pop_front();
            if (m.message == WM_QUIT) {
                q.quit = true;
                q.quitCode = static_cast<int>(m.wParam);
            }
        }
        any = true;
        if (m.message != WM_QUIT)
            DispatchOn(q, m);
    }
    return FireDueTimers(q) || any;
}

void ProcessSentMessages() {
    AnswerSent(*OwnQueue(), IsMainThread());
}

bool WaitMessage(int64_t timeoutMs) {
    return WaitOwn(timeoutMs, AnythingPending);
}

bool WaitSentMessage(int64_t timeoutMs) {
    return WaitOwn(timeoutMs, [](const TThreadQueue& q, bool isMain, int64_t) { return SentPending(q, isMain); });
}

bool WaitSentMessageUntil(int64_t timeoutMs, const std::function<bool()>& ready) {
    return WaitOwn(timeoutMs, [&ready](const TThreadQueue& q, bool isMain, int64_t) {
        return SentPending(q, isMain) || (ready && ready());
    });
}

void WakeThreadWait(uint32_t threadId) {
    if (const auto q = FindThread(threadId))
        WakeQueue(*q);
}

int RunMessageLoop() {
    TThreadQueue& q = *OwnQueue();
    for (;;) {
        ProcessMessages();
        {
            std::lock_guard<std::mutex> g(q.lock);
            if (q.quit) {
                q.quit = false;
                return q.quitCode;
            }
        }
        WaitMessage(-1);
    }
}

void Synchronize(std::function<void()> fn) {
    if (!fn)
        throw std::invalid_argument("Synchronize: no function given");
    if (IsMainThread()) {
        fn();
        return;
    }
    const auto& own = OwnQueue();
    auto completion = std::make_shared<TCompletion>(own);
    QueueMainCall(TMainCall{std::move(fn), completion});
    WaitForCompletion(*own, *completion, std::nullopt);
    if (completion->error)
        std::rethrow_exception(completion->error);
}

void QueueToMainThread(std::function<void()> fn) {
    if (!fn)
        throw std::invalid_argument("QueueToMainThread: no function given");
    QueueMainCall(TMainCall{std::move(fn), nullptr});
}

void QueueToMainThread(std::function<void()> fn, const void* owner) {
    if (!fn)
        throw std::invalid_argument("QueueToMainThread: no function given");
    QueueMainCall(TMainCall{std::move(fn), nullptr, owner});
}

size_t RemoveQueuedCalls(const void* owner) {
    if (!owner)
        return 0;
    std::deque<TMainCall> removed; // destroyed outside the lock
    TDispatcher& d = D();
    {
        std::lock_guard<std::mutex> g(d.callsLock);
        for (auto it = d.calls.begin(); it != d.calls.end();) {
            if (it->owner == owner && !it->completion) {
                removed.push_back(std::move(*it));
                it = d.calls.erase(it);
                d.callsPending.fetch_sub(1);
            } else {
                ++it;
            }
        }
    }
    return removed.size();
}

size_t RemovePostedMessages(HWND wnd, UINT msg) {
    const std::shared_ptr<TThreadQueue> q = FindWindow(wnd).owner;
    if (!q)
        return 0;
    std::lock_guard<std::mutex> g(q->lock);
    return std::erase_if(q->posted, [&](const TMsg& m) { return m.hwnd == wnd && m.message == msg; });
}

std::vector<TMsg> ListPostedMessages() {
    TThreadQueue& q = *OwnQueue();
    std::lock_guard<std::mutex> g(q.lock);
    return std::vector<TMsg>(q.posted.begin(), q.posted.end());
}

void SetMainThreadWakeHook(std::function<void()> hook) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.wakeLock);
    if (hook)
        d.wakeHook = std::make_shared<const std::function<void()>>(std::move(hook));
    else
        d.wakeHook.reset();
    d.hasWakeHook.store(d.wakeHook != nullptr, std::memory_order_release);
}

int64_t NextTimerDueMs() {
    TThreadQueue& q = *OwnQueue();
    std::lock_guard<std::mutex> g(q.lock);
    const auto next = NextTimer(q);
    if (!next)
        return -1;
    return std::max<int64_t>(*next - NowMs(), 0);
}

void SetMessageClock(TMessageClock clock) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.clockLock);
    if (clock)
        d.clock = std::make_shared<const TMessageClock>(std::move(clock));
    else
        d.clock.reset();
    d.hasClock.store(d.clock != nullptr, std::memory_order_release);
}

int64_t MessageClockMs() {
    return NowMs();
}

bool CheckSynchronize() {
    if (!IsMainThread())
        throw std::logic_error("CheckSynchronize called from a thread that is not the main thread");
    return RunMainCalls(false);
}

void SetMessageExceptionHandler(TMessageExceptionHandler handler) {
    TDispatcher& d = D();
    std::lock_guard<std::mutex> g(d.hookLock);
    d.hook = std::move(handler);
}

} // namespace Platform
