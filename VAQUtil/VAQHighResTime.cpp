// Millisecond clock of local time anchored on the tick counter, and its time-stamp text.
#include "VAQUtil/VAQHighResTime.h"

#include <cmath>

namespace Vaqutil_ns {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// The anchor: the day of the last anchoring, the tick at midnight of that day, and the tick read
// when it was taken. The stored day starts at 0, so the first Now anchors.
struct TClockState {
    THighResTime::TTickSource tick = &Platform::TimeGetTime;
    THighResTime::TDateSource date = &Platform::Now;
    int64_t day = 0;
    int64_t midnightTick = 0;
    uint64_t anchorTick = 0;
};

TClockState& State() {
    static TClockState state;
    return state;
}

} // namespace

int64_t THighResTime::Now(bool reanchor) {
    TClockState& s = State();
    const uint64_t tick = s.tick();
    // Day and time of day from one reading, rounded to the millisecond as the date type decodes.
    const int64_t nowMs = std::llround(s.date().value * kMsPerDay);
    int64_t today = nowMs / kMsPerDay;
    int64_t sinceMidnight = nowMs % kMsPerDay;
    if (sinceMidnight < 0) {
        sinceMidnight += kMsPerDay;
        --today;
    }
    // A new day, a wrapped counter (every ~49.7 days) or the caller's wish re-anchors.
    if (today != s.day || tick < s.anchorTick || reanchor) {
        s.day = today;
        s.midnightTick = static_cast<int64_t>(tick) - sinceMidnight;
        s.anchorTick = tick;
    }
    return (static_cast<int64_t>(tick) - s.midnightTick) + s.day * kMsPerDay;
}

UnicodeString THighResTime::ToText(int64_t milliseconds) {
    int64_t days = milliseconds / kMsPerDay;
    int64_t rest = milliseconds % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    // The date from the whole days, the time from the exact milliseconds of the rest.
    Platform::TDateTimeParts p = Platform::DecodeDateTime(Platform::TDateTime{static_cast<double>(days)});
    p.hour = static_cast<int>(rest / 3600000);
    p.minute = static_cast<int>(rest / 60000 % 60);
    p.second = static_cast<int>(rest / 1000 % 60);
    p.millisecond = static_cast<int>(rest % 1000);
    return Platform::FormatDateTime(u"yyyy-mm-dd ", p) + Platform::FormatDateTime(u"hh:nn:ss.zzz", p);
}

UnicodeString THighResTime::NowText() {
    return ToText(Now(false));
}

void THighResTime::SetSources(TTickSource tick, TDateSource date) {
    TClockState& s = State();
    s.tick = tick ? tick : &Platform::TimeGetTime;
    s.date = date ? date : &Platform::Now;
    s.day = 0;
    s.midnightTick = 0;
    s.anchorTick = 0;
}

} // namespace Vaqutil_ns
