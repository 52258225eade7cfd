// The time-left estimate of the progress dialog.
#include "Components/Controls/Core/ProgressEstimate.h"

#include "Platform/Format.h"

#include <algorithm>

namespace Vaqinfo_ns {

namespace {
constexpr uint64_t kFirstEstimateMs = 4000;
constexpr uint64_t kEstimateEveryMs = 1000;
} // namespace

void TProgressTimeLeft::Restart(uint64_t now) {
    FCaption.clear();
    FStartTick = now;
    FNextEstimateTick = now + kFirstEstimateMs;
}

UnicodeString TProgressTimeLeft::CaptionFor(uint64_t left) {
    if (left > 120000)
        return Platform::Format(u"Time left: %lld minutes", static_cast<long long>(left / 60000));
    if (left > 60000)
        return u"Time left: 1 minute";
    return Platform::Format(u"Time left: %lld seconds", static_cast<long long>(left / 1000));
}

void TProgressTimeLeft::Update(uint32_t percent, uint64_t now, bool taskBegun, uint32_t runnablePosition) {
    if (!taskBegun || (percent == 0 && runnablePosition > 0))
        Restart(now);
    if (percent == 0)
        return;
    if (now <= FNextEstimateTick + kEstimateEveryMs)
        return;
    FNextEstimateTick = now;
    const uint64_t elapsed = now - FStartTick;
    const uint64_t done = std::min<uint32_t>(percent, 100);
    FCaption = CaptionFor(elapsed * 100 / done - elapsed);
}

} // namespace Vaqinfo_ns
