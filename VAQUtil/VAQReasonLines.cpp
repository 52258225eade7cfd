// The limit of repeated log lines, one a second for each reason.
#include "VAQUtil/VAQReasonLines.h"

#include <chrono>

namespace Vaqinfo_ns {

bool TReasonLines::Take(std::string_view Reason, uint32_t& LeftOut) {
    std::lock_guard<std::mutex> Guard(FLock);
    const int64_t Now =
        FClock
            ? FClock()
            : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    auto It = FEntries.find(Reason);
    if (It == FEntries.end())
        It = FEntries.emplace(std::string(Reason), TEntry()).first;
    TEntry& Entry = It->second;
    if (Entry.Written && Now - Entry.Last < 1000) {
        ++Entry.LeftOut;
        return false;
    }
    LeftOut = Entry.LeftOut;
    Entry.Written = true;
    Entry.Last = Now;
    Entry.LeftOut = 0;
    return true;
}

void TReasonLines::Reset() {
    std::lock_guard<std::mutex> Guard(FLock);
    FEntries.clear();
}

void TReasonLines::SetClock(std::function<int64_t()> Clock) {
    std::lock_guard<std::mutex> Guard(FLock);
    FClock = std::move(Clock);
}

TReasonLines& ReasonLines() {
    static TReasonLines Lines;
    return Lines;
}

} // namespace Vaqinfo_ns
