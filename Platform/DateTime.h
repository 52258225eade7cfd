// Date-time value of the platform (days since 1899-12-30 with the time as fraction), clocks and patterns.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Platform {

// A local date and time: whole days since 1899-12-30 00:00 plus the fraction of the day.
struct TDateTime {
    double value = 0.0;
};

struct TDateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

TDateTime EncodeDateTime(const TDateTimeParts& parts);
TDateTimeParts DecodeDateTime(TDateTime dt);

// Local wall-clock time now, and the local wall-clock time of a number of microseconds since the
// Unix epoch (as gettimeofday gives it).
TDateTime Now();
int64_t WallClockMicroseconds();
TDateTimeParts LocalParts(int64_t unixMicroseconds);

// Formats with the platform's pattern letters: yyyy, yy, mm, dd, hh (24 hours), nn (minutes), ss,
// zzz (milliseconds); every other character is copied. Used for the log's time stamps.
UnicodeString FormatDateTime(std::u16string_view pattern, const TDateTimeParts& parts);
UnicodeString FormatDateTime(std::u16string_view pattern, TDateTime dt);

// Monotonic high-resolution counter and its frequency (ticks per second), as the performance counter.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
// Monotonic milliseconds, as the multimedia timer's tick counter (32 bits, wraps after ~49.7 days).
uint32_t TimeGetTime();
uint64_t GetTickCount64();

} // namespace Platform
