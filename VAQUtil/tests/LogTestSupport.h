// Test support for the log engine: a clock the test drives and a capture of the debugger output.
#pragma once

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace vaqtest {

// A clock of 1 MHz ticks (one tick a microsecond) whose counter and wall clock the test sets.
class TFakeClock : public Vaqinfo_ns::IVAQClockSource {
public:
    int64_t Counter() override { return counter; }
    int64_t Frequency() override { return 1000000; }
    int64_t WallMicroseconds() override { return wall; }
    void AdvanceMs(int64_t ms) {
        counter += ms * 1000;
        wall += ms * 1000;
    }

    int64_t counter = 5000000;
    // 2024-03-05 14:07:09.123456 UTC
    int64_t wall = 1709647629123456;
};

// Collects the debugger output while it lives; the tests run in UTC.
class TDebugCapture {
public:
    TDebugCapture() {
        setenv("TZ", "UTC", 1);
        tzset();
        Platform::SetDebugOutputCapture([this](std::u16string_view text) {
            std::lock_guard<std::mutex> g(lock_);
            lines_.emplace_back(text);
        });
    }
    ~TDebugCapture() { Platform::SetDebugOutputOff(); }
    std::vector<std::u16string> Lines() {
        std::lock_guard<std::mutex> g(lock_);
        return lines_;
    }
    void Clear() {
        std::lock_guard<std::mutex> g(lock_);
        lines_.clear();
    }

private:
    std::mutex lock_;
    std::vector<std::u16string> lines_;
};

// The thread id of the calling thread as a log line shows it: "<1a2b>".
inline std::u16string ThreadTag() {
    return Platform::Format(u"<%04x>", Platform::GetCurrentThreadId() & 0xFFFF);
}

} // namespace vaqtest
