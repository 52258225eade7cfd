// The flood lines' limit on a clock that a test moves: lines of a flood counted without timing.
#pragma once

#include "VAQUtil/VAQReasonLines.h"

#include <atomic>
#include <cstdint>

namespace vaqtest {

// While it lives, the limit runs on Now (milliseconds) and starts empty; afterwards it is back on the steady clock.
struct TFrozenLines {
    TFrozenLines() {
        Vaqinfo_ns::ReasonLines().Reset();
        Vaqinfo_ns::ReasonLines().SetClock([this] { return Now.load(); });
    }
    ~TFrozenLines() {
        Vaqinfo_ns::ReasonLines().SetClock({});
        Vaqinfo_ns::ReasonLines().Reset();
    }
    TFrozenLines(const TFrozenLines&) = delete;
    TFrozenLines& operator=(const TFrozenLines&) = delete;

    std::atomic<int64_t> Now{1}; // read by the threads that write lines
};

} // namespace vaqtest
