// The device links' line limit on a clock that a test moves: lines of a flood counted without timing.
#pragma once

#include "VAQClientComponent/LogLines.h"

#include <atomic>
#include <cstdint>

namespace vaqtest {

// While it lives, the limit runs on Now (milliseconds) and starts empty; afterwards it is back on the steady clock.
struct TFrozenLines {
    TFrozenLines() {
        VaqNetDevice_ns::ReasonLines().Reset();
        VaqNetDevice_ns::ReasonLines().SetClock([this] { return Now.load(); });
    }
    ~TFrozenLines() {
        VaqNetDevice_ns::ReasonLines().SetClock({});
        VaqNetDevice_ns::ReasonLines().Reset();
    }
    TFrozenLines(const TFrozenLines&) = delete;
    TFrozenLines& operator=(const TFrozenLines&) = delete;

    std::atomic<int64_t> Now{1}; // read by the threads that write lines
};

} // namespace vaqtest
