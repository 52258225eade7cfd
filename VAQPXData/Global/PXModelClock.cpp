// The project model's clock.
#include "VAQPXData/Global/PXModelClock.h"

#include "Platform/Format.h"

#include <atomic>
#include <ctime>

namespace Pxd_ns {

namespace {

std::atomic<TPXClock> InstalledClock{nullptr};

} // namespace

TPXClock SetPXModelClock(TPXClock Clock) noexcept {
    return InstalledClock.exchange(Clock, std::memory_order_acq_rel);
}

int64_t PXModelNow() {
    if (TPXClock Clock = InstalledClock.load(std::memory_order_acquire))
        return Clock();
    return static_cast<int64_t>(std::time(nullptr));
}

UnicodeString PXLocalStamp(int64_t Seconds) {
    const time_t Time = static_cast<time_t>(Seconds);
    std::tm Local{};
    if (::localtime_r(&Time, &Local) == nullptr)
        return UnicodeString();
    return Platform::Format(u"%04d%02d%02d%02d%02d%02d", Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday,
                            Local.tm_hour, Local.tm_min, Local.tm_sec);
}

} // namespace Pxd_ns
