// Millisecond clock of local time anchored on the tick counter, and its time-stamp text.
#pragma once

#include "Platform/DateTime.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Vaqutil_ns {

// A clock that counts milliseconds since 1899-12-30 00:00 local time. It reads the millisecond
// tick counter and anchors it on the wall clock once a day, after the counter wraps, or on request.
// Its state is process-wide and unlocked: use it from the main thread only.
class THighResTime {
public:
    virtual ~THighResTime() = default;

    // Milliseconds since 1899-12-30 00:00 local time; reanchor forces a new anchoring.
    static int64_t Now(bool reanchor = false);
    // "yyyy-mm-dd " of the whole days followed by "hh:nn:ss.zzz" of the rest of the day.
    static UnicodeString ToText(int64_t milliseconds);
    // ToText of Now without a new anchoring.
    static UnicodeString NowText();

    // Where the clock reads its tick counter and the local date and time. Tests hand in their own;
    // null restores the platform's. Either call forgets the anchor, so the next Now anchors.
    using TTickSource = uint32_t (*)();
    using TDateSource = Platform::TDateTime (*)();
    static void SetSources(TTickSource tick, TDateSource date);
};

} // namespace Vaqutil_ns
