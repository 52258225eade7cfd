// The one clock of the project model: the time that stamps diary entries and saves. Tests replace it.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

// Seconds since 1970-01-01 00:00 UTC.
using TPXClock = int64_t (*)();

// Installs a clock (null: the system clock again) and answers the one installed before (null for
// the system clock).
TPXClock SetPXModelClock(TPXClock Clock) noexcept;
// The model's time now.
int64_t PXModelNow();
// The local date and time of the seconds as the 14 digits "yyyymmddhhnnss".
UnicodeString PXLocalStamp(int64_t Seconds);

} // namespace Pxd_ns
