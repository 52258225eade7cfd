// Threads of the platform layer: thread ids and names, the main thread, an event and a thread class.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

// Kernel thread id of the calling thread (log lines carry its low 16 bits).
uint32_t GetCurrentThreadId();

// The main thread is the one that called SetMainThread (the program entry does, first thing);
// until then it is the thread that first asked.
void SetMainThread();
uint32_t MainThreadId();
bool IsMainThread();

// Names the calling thread for debuggers and process listings (at most 15 bytes are kept).
void SetCurrentThreadName(const std::string& utf8Name);
std::string GetCurrentThreadName();

// Wait result of TEvent::WaitFor.
enum class TWaitResult { Signaled, Timeout };

// Manual- or auto-reset event.
class TEvent {
public:
    explicit TEvent(bool manualReset = true, bool initialState = false) : manual_(manualReset), set_(initialState) {}
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits at most timeoutMs milliseconds (negative waits without limit).
    TWaitResult WaitFor(int64_t timeoutMs);
    bool IsSet() const;

private:
    mutable std::mutex lock_;
    std::condition_variable cond_;
    bool manual_;
    bool set_;
};

// A thread object in the platform's manner: Execute runs on the new thread, Terminate asks it to
// end, WaitFor joins. The destructor of a derived class must call TerminateAndWait first.
class TThread {
public:
    TThread() = default;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    virtual ~TThread();

    void Start();
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    void WaitFor();
    void TerminateAndWait() {
        Terminate();
        WaitFor();
    }
    uint32_t ThreadID() const { return threadId_.load(); }

protected:
    virtual void Execute() = 0;

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<uint32_t> threadId_{0};
};

} // namespace Platform
