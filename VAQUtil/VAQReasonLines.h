// The limit of repeated log lines of a flood (a peer's datagrams, blocks or messages): one line a second for each
// reason, with the count left out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Vaqinfo_ns {

// One line a second for each reason of a flood of like events (refused datagrams, dropped blocks, lost messages),
// the next line carrying the count of those left out meanwhile. Safe from any thread.
class TReasonLines {
public:
    // Whether the reason's line is to be written now; LeftOut then holds how many of its lines were left out since
    // the last one written. Counts the line as left out otherwise.
    bool Take(std::string_view Reason, uint32_t& LeftOut);
    // Lets the next line of every reason through at once.
    void Reset();
    // The clock in milliseconds; empty: the steady clock. For tests.
    void SetClock(std::function<int64_t()> Clock);

private:
    struct TEntry {
        bool Written = false;
        int64_t Last = 0;
        uint32_t LeftOut = 0;
    };
    std::mutex FLock;
    std::map<std::string, TEntry, std::less<>> FEntries;
    std::function<int64_t()> FClock;
};

// The one limit of the process's flood lines (device links, the datagram decoder).
TReasonLines& ReasonLines();

} // namespace Vaqinfo_ns
