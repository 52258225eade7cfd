// TDSPResource: the resource account of DSP processing (memories, ticks, count, channels), its arithmetic, loads and
// text.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Dspfunctions_ns {

// Eight signed counters: what an instance of a DSP function costs, what a process-block subtree uses, or
// what a DSP offers. A plain value; copies are independent.
class TDSPResource {
public:
    enum TCounter : int32_t {
        rcMemCode = 0,
        rcMemData = 1,
        rcMemPlugIn = 2,
        rcTicks = 3,
        rcCount = 4,
        rcCacheMissTicks = 5,
        rcChIn = 6,
        rcChOut = 7,
    };
    static constexpr int32_t CounterCount = 8;

    TDSPResource() noexcept = default;
    // All eight counters 0.
    void Clear() noexcept;

    int32_t GetMemCode() const noexcept { return FValues[rcMemCode]; }
    int32_t GetMemData() const noexcept { return FValues[rcMemData]; }
    int32_t GetMemPlugIn() const noexcept { return FValues[rcMemPlugIn]; }
    int32_t GetTicks() const noexcept { return FValues[rcTicks]; }
    int32_t GetCount() const noexcept { return FValues[rcCount]; }
    int32_t GetCacheMissTicks() const noexcept { return FValues[rcCacheMissTicks]; }
    int32_t GetChIn() const noexcept { return FValues[rcChIn]; }
    int32_t GetChOut() const noexcept { return FValues[rcChOut]; }
    // The setters are named after the keys of the function table; HeapJ, HeapK and SDRAM set the code,
    // data and plug-in memories.
    void SetMemCode(int32_t Value) noexcept { FValues[rcMemCode] = Value; }
    void SetHeapJ(int32_t Value) noexcept { FValues[rcMemCode] = Value; }
    void SetMemData(int32_t Value) noexcept { FValues[rcMemData] = Value; }
    void SetHeapK(int32_t Value) noexcept { FValues[rcMemData] = Value; }
    void SetMemPlugIn(int32_t Value) noexcept { FValues[rcMemPlugIn] = Value; }
    void SetSDRAM(int32_t Value) noexcept { FValues[rcMemPlugIn] = Value; }
    void SetTicks(int32_t Value) noexcept { FValues[rcTicks] = Value; }
    void SetCount(int32_t Value) noexcept { FValues[rcCount] = Value; }
    void SetCacheMissTicks(int32_t Value) noexcept { FValues[rcCacheMissTicks] = Value; }
    void SetChIn(int32_t Value) noexcept { FValues[rcChIn] = Value; }
    void SetChOut(int32_t Value) noexcept { FValues[rcChOut] = Value; }

    // The counter at the index; 0 for an index outside 0 .. the valid count - 1.
    int32_t GetValue(int32_t Index) const noexcept;
    // Sets the counter at a valid index; does nothing otherwise.
    void SetValue(int32_t Index, int32_t Value) noexcept;
    // Number of valid counters (always 8).
    int32_t GetValidCount() const noexcept { return FValidCount; }

    // Counter by counter; each sum or difference is limited to the int32 range.
    friend TDSPResource operator+(const TDSPResource& A, const TDSPResource& B) noexcept;
    friend TDSPResource operator-(const TDSPResource& A, const TDSPResource& B) noexcept;
    TDSPResource& operator+=(const TDSPResource& B) noexcept;
    bool operator==(const TDSPResource& Other) const noexcept = default;

    // Every counter but the cache-miss ticks is at most the limit's.
    static bool FitsIn(const TDSPResource& A, const TDSPResource& Limit) noexcept;
    // 1.0 plus, for the counters 0 to 5, used / limit, or 1.0 where the limit is 0.
    static double LoadFactor(const TDSPResource& Used, const TDSPResource& Limit) noexcept;
    // The sum over the counters 0 to 5 (0 to 7 with AllCounters) whose limit is not 0 of (a - b) * (a / limit).
    static double WeightedDelta(const TDSPResource& A, const TDSPResource& B, const TDSPResource& Limit,
                                bool AllCounters) noexcept;
    // "#%3d MCPI:%5d MDPI:%5d MPlug:%5d Ticks:%5d(%d) CIn:%3d COut:%3d".
    UnicodeString Dump() const;

private:
    int32_t FValues[CounterCount] = {};
    int32_t FValidCount = CounterCount;
};

// The small channel account of a DSP: inputs, outputs and their count (2).
struct TDSPChannelResource {
    int32_t Values[2] = {};
    int32_t Count = 2;
};

// 1.0 plus, for each counter below the used account's count, used / capacity, or 1.0 where the capacity is 0.
double ChannelLoad(const TDSPChannelResource& Used, const TDSPChannelResource& Capacity) noexcept;

} // namespace Dspfunctions_ns
