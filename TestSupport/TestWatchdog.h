// Test support: a watchdog that aborts a test program whose test has not ended in time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vaqtest {

// Aborts the process when the test that owns it has not ended in time, so a dead-lock fails the
// run instead of hanging it. The default limit leaves room for a sanitizer build on a loaded machine
// (a long table of malformed inputs takes over 10 s there) and stays well below CTest's time-out.
class TWatchdog {
public:
    explicit TWatchdog(std::chrono::seconds limit = std::chrono::seconds(240))
        : thread_([this, limit] { Watch(limit); }) {}
    ~TWatchdog() {
        {
            std::lock_guard<std::mutex> g(lock_);
            done_ = true;
        }
        cond_.notify_all();
        thread_.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> l(lock_);
        if (cond_.wait_for(l, limit, [this] { return done_; }))
            return;
        std::fprintf(stderr, "\nWATCHDOG: the test did not end within %lld s; it is taken for hung.\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::abort();
    }

    std::mutex lock_;
    std::condition_variable cond_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace vaqtest
