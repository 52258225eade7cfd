// Date-time values, local wall clock, the monotonic counters and date-time patterns.
#include "Platform/DateTime.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace Platform {

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

void AppendNumber(UnicodeString& out, int value, int digits) {
    char16_t buf[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        buf[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = n; i < digits; ++i)
        out.push_back(u'0');
    while (n)
        out.push_back(buf[--n]);
}

} // namespace

TDateTime EncodeDateTime(const TDateTimeParts& p) {
    const int64_t days =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kUnixEpochDays;
    const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
    return TDateTime{static_cast<double>(days) + ms / 86400000.0};
}

TDateTimeParts DecodeDateTime(TDateTime dt) {
    // Round to the millisecond first so that 0.999999 of a day does not print as 23:59:59.999 of
    // the wrong day.
    const int64_t totalMs = static_cast<int64_t>(std::llround(dt.value * 86400000.0));
    int64_t days = totalMs / 86400000;
    int64_t rest = totalMs % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    TDateTimeParts p;
    CivilFromDays(days - kUnixEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600000);
    p.minute = static_cast<int>(rest / 60000 % 60);
    p.second = static_cast<int>(rest / 1000 % 60);
    p.millisecond = static_cast<int>(rest % 1000);
    return p;
}

int64_t WallClockMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

TDateTimeParts LocalParts(int64_t unixMicroseconds) {
    int64_t secs = unixMicroseconds / 1000000;
    int64_t micro = unixMicroseconds % 1000000;
    if (micro < 0) {
        micro += 1000000;
        --secs;
    }
    const time_t t = static_cast<time_t>(secs);
    tm local{};
    localtime_r(&t, &local);
    TDateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    p.millisecond = static_cast<int>(micro / 1000);
    return p;
}

TDateTime Now() {
    return EncodeDateTime(LocalParts(WallClockMicroseconds()));
}

UnicodeString FormatDateTime(std::u16string_view pattern, const TDateTimeParts& p) {
    UnicodeString out;
    out.reserve(pattern.size() + 4);
    size_t i = 0;
    auto starts = [&](std::u16string_view token) { return pattern.substr(i, token.size()) == token; };
    while (i < pattern.size()) {
        if (starts(u"yyyy")) {
            AppendNumber(out, p.year, 4);
            i += 4;
        } else if (starts(u"yy")) {
            AppendNumber(out, p.year % 100, 2);
            i += 2;
        } else if (starts(u"mm")) {
            AppendNumber(out, p.month, 2);
            i += 2;
        } else if (starts(u"dd")) {
            AppendNumber(out, p.day, 2);
            i += 2;
        } else if (starts(u"hh")) {
            AppendNumber(out, p.hour, 2);
            i += 2;
        } else if (starts(u"nn")) {
            AppendNumber(out, p.minute, 2);
            i += 2;
        } else if (starts(u"ss")) {
            AppendNumber(out, p.second, 2);
            i += 2;
        } else if (starts(u"zzz")) {
            AppendNumber(out, p.millisecond, 3);
            i += 3;
        } else {
            out.push_back(pattern[i++]);
        }
    }
    return out;
}

UnicodeString FormatDateTime(std::u16string_view pattern, TDateTime dt) {
    return FormatDateTime(pattern, DecodeDateTime(dt));
}

int64_t QueryPerformanceCounter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t QueryPerformanceFrequency() {
    return 1000000000;
}

uint64_t GetTickCount64() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

uint32_t TimeGetTime() {
    return static_cast<uint32_t>(GetTickCount64());
}

} // namespace Platform
