// The in-process message dispatcher: message windows, posted and sent messages, timers and the main-thread call queue.
#pragma once

// Every thread has its own message queue, made when the thread first uses the dispatcher and
// removed when the thread ends; the windows of a thread that has ended are no longer valid.
// A window belongs to the thread that allocated it: its procedure runs only on that thread, when
// the thread processes its messages (ProcessMessages, RunMessageLoop, PeekMessage and
// DispatchMessage) or, for sent messages, also while the thread waits in SendMessage, Synchronize
// or WaitSentMessage. No lock of the dispatcher is held while a procedure or a queued call runs.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

using HWND = uintptr_t; // 0 names no window
using UINT = uint32_t;
using UINT_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

// Why the last post of the calling thread failed (Platform::GetLastPostError).
constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr uint32_t ERROR_INVALID_THREAD_ID = 1444;
constexpr uint32_t ERROR_NOT_ENOUGH_QUOTA = 1816;

// One posted message as PeekMessage and GetMessage hand it out.
struct TMsg {
    HWND hwnd = 0; // 0 for a thread message
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using TWndMethod = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A message window owned by the calling thread. A window without a procedure answers 0. Handles
// grow with each allocation and are never used again.
HWND AllocateHWnd(TWndMethod proc);
// Removes the window with its timers; messages still queued for it are dropped. The procedure
// may deallocate its own window; a running call finishes. Unknown handles are ignored.
void DeallocateHWnd(HWND wnd);
bool IsWindow(HWND wnd);

// Queues the message for the window's thread; never blocks. Answers false when the window is
// unknown or its thread's queue already holds 10,000 posted messages; the messages queued before
// stay. Platform::GetLastPostError tells the reason.
bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A thread message (window 0) to a thread that has a message queue.
bool PostThreadMessage(uint32_t threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's RunMessageLoop to return the code.
void PostQuitMessage(int exitCode);

// On the window's own thread the procedure is called at once (its exceptions reach the caller).
// From another thread the message is queued for the owner and the caller waits for the result,
// answering the messages sent to its own thread (and, on the main thread, Synchronize calls)
// meanwhile. An unknown window, a window removed before its message was handled and a window
// whose thread ends first answer 0. An exception of the procedure goes to the exception handler
// of the owning thread and the sender gets 0.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// As SendMessage, but answers false when the window is unknown or gone before the message was
// handled, or when the owner has not taken the message within timeoutMs; the message is then
// withdrawn. Once the owner runs the procedure the call waits for it to return, since wParam and
// lParam may point into the caller's memory.
bool SendMessageTimeout(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT* result);

// Answers sent messages (and, on the main thread, Synchronize calls) first, then takes the oldest posted message (of
// the window, when one is named), else a due timer as WM_TIMER, else a pending quit as WM_QUIT. Never waits.
bool PeekMessage(TMsg& msg, bool remove, HWND filter = 0);
// Waits for the next message of the calling thread; answers false for WM_QUIT.
bool GetMessage(TMsg& msg);
// Calls the procedure of a window of the calling thread; a thread message or a message for a
// window that is gone answers 0. An exception of the procedure goes to the exception handler.
LRESULT DispatchMessage(const TMsg& msg);

// Starts (or restarts) a timer of a window: WM_TIMER with wParam = id every ms milliseconds
// (at least 1) when the window's thread processes messages and the time has come. Answers the
// id, or 0 for an unknown window or an id of 0.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT ms);
bool KillTimer(HWND wnd, UINT_PTR id);

namespace Platform {

// The most posted messages a thread's queue holds, as the platform's.
constexpr size_t PostedMessageLimit = 10000;

// The reason of the calling thread's last failed post: ERROR_SUCCESS after a successful one,
// ERROR_NOT_ENOUGH_QUOTA for a full queue, ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_THREAD_ID.
uint32_t GetLastPostError();
// The thread that owns the window, 0 for an unknown window.
uint32_t GetWindowThreadId(HWND wnd);
// Whether the window procedure running on the calling thread answers a sent message (SendMessage or
// SendMessageTimeout), not a posted message or a timer.
bool InSendMessage();

// Handles, without waiting, every sent message, the main-thread calls (on the main thread), the
// due timers and the posted messages pending when it was called. Answers whether it handled
// anything. Messages and calls added meanwhile wait for the next call.
bool ProcessMessages();
// Answers only the messages sent to the calling thread and, on the main thread, the pending
// Synchronize calls; posted messages and QueueToMainThread calls stay queued.
void ProcessSentMessages();
// Blocks until something is pending for the calling thread (a message, a due timer, a quit, a
// main-thread call on the main thread) or the time-out passes; a negative time-out waits without
// limit. Answers whether something is pending.
bool WaitMessage(int64_t timeoutMs);
// Blocks until a sent message (or, on the main thread, a Synchronize call) is pending or the
// time-out passes, for waits that answer only those.
bool WaitSentMessage(int64_t timeoutMs);
// As WaitSentMessage, and also returns once ready() answers true. ready() is asked under the
// calling thread's queue lock, first and again after each WakeThreadWait for this thread, so a
// condition that turns true before WakeThreadWait is called is never missed.
bool WaitSentMessageUntil(int64_t timeoutMs, const std::function<bool()>& ready);
// Makes a thread that waits in WaitSentMessageUntil ask its condition again; a thread without a
// queue is left alone.
void WakeThreadWait(uint32_t threadId);
// Processes and waits until PostQuitMessage on this thread; answers its code.
int RunMessageLoop();

// Runs fn on the main thread. On the main thread it runs at once; from another thread it is
// queued and the caller waits until it ran, answering messages sent to its own thread meanwhile.
// An exception of fn is rethrown in the caller.
void Synchronize(std::function<void()> fn);
// Queues fn for the main thread and returns at once, also on the main thread. An exception of fn
// goes to the exception handler (window 0, WM_NULL).
void QueueToMainThread(std::function<void()> fn);
// As QueueToMainThread, with an owner (any address) that RemoveQueuedCalls can withdraw the call by.
void QueueToMainThread(std::function<void()> fn, const void* owner);
// Withdraws the queued calls of the owner that have not started; answers how many. Calls without
// an owner and Synchronize calls stay. A null owner removes nothing.
size_t RemoveQueuedCalls(const void* owner);
// Withdraws the posted messages of that number still queued for the window; answers how many.
size_t RemovePostedMessages(HWND wnd, UINT msg);
// The calling thread's posted messages still queued, oldest first; nothing is removed.
std::vector<TMsg> ListPostedMessages();
// A loop of another toolkit drives the main thread's dispatcher: the hook is called on the thread
// that queues anything for the main thread (a posted or sent message, a main-thread call, a timer
// started or restarted on one of its windows), with no lock of the dispatcher held, so that the
// loop can wake and call ProcessMessages. An empty hook removes it. The hook must not block.
void SetMainThreadWakeHook(std::function<void()> hook);
// Milliseconds until the calling thread's next timer is due: 0 when one is due now, -1 when it has
// no timer.
int64_t NextTimerDueMs();
// The clock of the dispatcher's timers (SetTimer, NextTimerDueMs and the timers' turns in
// ProcessMessages, PeekMessage and the waits): milliseconds, by default the steady clock. Tests set
// a clock they step and call ProcessMessages, so that no test sleeps; an empty clock restores the
// default. The clock is called on any thread that uses the dispatcher, with a queue's lock held:
// it must be quick, safe from several threads and must not use the dispatcher. Timers keep the due
// times they took from the clock before.
using TMessageClock = std::function<int64_t()>;
void SetMessageClock(TMessageClock clock);
// The message clock's reading in milliseconds.
int64_t MessageClockMs();
// Runs the queued main-thread calls; on the main thread only (elsewhere it throws). Answers
// whether it ran any.
bool CheckSynchronize();

// Receives the exceptions of window procedures in dispatched messages, of sent messages from
// other threads and of QueueToMainThread calls, on the thread that ran them. An empty handler
// restores the default, which writes "Exception in window procedure" with the exception's
// message to the debugger output.
using TMessageExceptionHandler = std::function<void(std::exception_ptr, HWND, UINT)>;
void SetMessageExceptionHandler(TMessageExceptionHandler handler);

} // namespace Platform
