// Test support: child processes that a test starts itself and always ends and reaps afterwards.
#pragma once

#include "Platform/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace vaqtest {

// The program the children run, and the path the system shows for it (/bin may be a link).
inline const char* kSleepProgram = "/bin/sleep";
inline std::string SleepImagePath() {
    char* p = ::realpath(kSleepProgram, nullptr);
    std::string s = p ? p : kSleepProgram;
    std::free(p);
    return s;
}

// Starts "sleep 30" children and, when it dies, kills and reaps the ones not yet reaped. Only ids
// of its own unreaped children are ever signalled, so no other process is touched.
class TChildren {
public:
    ~TChildren() {
        for (uint32_t pid : live_) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        }
    }

    // A child that ignores the polite close request when ignoreClose is set (SIGTERM stays blocked).
    uint32_t Start(bool ignoreClose = false) {
        sigset_t block, old;
        sigemptyset(&block);
        sigaddset(&block, SIGTERM);
        if (ignoreClose)
            pthread_sigmask(SIG_BLOCK, &block, &old);
        uint32_t pid = 0;
        const int e = Platform::StartProcess({kSleepProgram, "30"}, pid);
        if (ignoreClose)
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
        EXPECT_EQ(e, 0);
        if (e == 0) {
            live_.push_back(pid);
            WaitUntilMapped(pid);
        }
        return pid;
    }

    // Reaps a child that should have ended; one that has not within ten seconds is killed and the
    // test fails. Answers the wait status.
    int Reap(uint32_t pid) {
        std::erase(live_, pid);
        Platform::TProcessHandle h;
        int error = 0;
        if (h.Open(pid) != 0 || h.WaitFor(10000, error) != Platform::TProcessWait::Ended) {
            ADD_FAILURE() << "child " << pid << " has not ended";
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), static_cast<pid_t>(pid));
        return status;
    }

private:
    // posix_spawn returns once the child has begun its exec, which may be before the kernel has
    // mapped the new program: tests that look at the child's mapped files wait for that, bounded.
    static void WaitUntilMapped(uint32_t pid) {
        const std::string image = SleepImagePath();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> mapped;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Platform::GetProcessMappedFiles(pid, mapped) == 0 &&
                std::find(mapped.begin(), mapped.end(), image) != mapped.end())
                return;
            std::this_thread::yield();
        }
        ADD_FAILURE() << "child " << pid << " did not map " << image << " in time";
    }

    std::vector<uint32_t> live_;
};

} // namespace vaqtest
