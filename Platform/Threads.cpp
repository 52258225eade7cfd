// Thread ids and names, the main thread, events and the thread class.
#include "Platform/Threads.h"

#include <chrono>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {
std::atomic<uint32_t> g_mainThread{0};
}

uint32_t GetCurrentThreadId() {
    thread_local const uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

void SetMainThread() {
    g_mainThread.store(GetCurrentThreadId());
}

uint32_t MainThreadId() {
    // Asked by every thread, often: once set, the id is only read, so that the askers share its line.
    if (const uint32_t id = g_mainThread.load(std::memory_order_acquire); id != 0)
        return id;
    uint32_t expected = 0;
    g_mainThread.compare_exchange_strong(expected, GetCurrentThreadId());
    return g_mainThread.load();
}

bool IsMainThread() {
    return MainThreadId() == GetCurrentThreadId();
}

void SetCurrentThreadName(const std::string& utf8Name) {
    pthread_setname_np(pthread_self(), utf8Name.substr(0, 15).c_str());
}

std::string GetCurrentThreadName() {
    char buf[32] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    return buf;
}

void TEvent::SetEvent() {
    {
        std::lock_guard<std::mutex> g(lock_);
        set_ = true;
    }
    cond_.notify_all();
}

void TEvent::ResetEvent() {
    std::lock_guard<std::mutex> g(lock_);
    set_ = false;
}

TWaitResult TEvent::WaitFor(int64_t timeoutMs) {
    std::unique_lock<std::mutex> g(lock_);
    if (timeoutMs < 0) {
        cond_.wait(g, [this] { return set_; });
    } else if (!cond_.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return set_; })) {
        return TWaitResult::Timeout;
    }
    if (!manual_)
        set_ = false;
    return TWaitResult::Signaled;
}

bool TEvent::IsSet() const {
    std::lock_guard<std::mutex> g(lock_);
    return set_;
}

TThread::~TThread() {
    // A derived class has normally joined already; never leave a joinable thread behind.
    if (thread_.joinable()) {
        Terminate();
        thread_.join();
    }
}

void TThread::Start() {
    thread_ = std::thread([this] {
        threadId_.store(GetCurrentThreadId());
        Execute();
    });
}

void TThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

} // namespace Platform
