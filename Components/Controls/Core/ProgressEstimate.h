// The time-left estimate of the progress dialog: from the percentage done and the time since the estimate started.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Vaqinfo_ns {

// Ticks are milliseconds of a 64-bit clock, so the estimate holds for operations of any length.
class TProgressTimeLeft {
public:
    // Starts the estimate clock again and clears the caption.
    void Restart(uint64_t now);
    // percent: the progress, 0 to 100 (more counts as 100). taskBegun: the dialog's task runs;
    // runnablePosition: its last position. The first estimate comes more than 5000 ms after the
    // start, later ones at most once per 1000 ms; 0 (re)starts the estimate.
    void Update(uint32_t percent, uint64_t now, bool taskBegun, uint32_t runnablePosition);
    const UnicodeString& Caption() const { return FCaption; }
    static UnicodeString CaptionFor(uint64_t leftMs);

private:
    UnicodeString FCaption;
    uint64_t FStartTick = 0;
    uint64_t FNextEstimateTick = 4000;
};

} // namespace Vaqinfo_ns
