// TDSPResource: the counters of a DSP resource account, their saturating arithmetic, the load figures and the dump
// text.
#include "VAQDSPData/DSPResource.h"

#include "Platform/Format.h"

#include <algorithm>
#include <limits>

namespace Dspfunctions_ns {

namespace {

int32_t Saturate(int64_t Value) noexcept {
    return static_cast<int32_t>(
        std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void TDSPResource::Clear() noexcept {
    std::fill(std::begin(FValues), std::end(FValues), 0);
}

int32_t TDSPResource::GetValue(int32_t Index) const noexcept {
    return Index >= 0 && Index < FValidCount ? FValues[Index] : 0;
}

void TDSPResource::SetValue(int32_t Index, int32_t Value) noexcept {
    if (Index >= 0 && Index < FValidCount)
        FValues[Index] = Value;
}

TDSPResource operator+(const TDSPResource& A, const TDSPResource& B) noexcept {
    TDSPResource Sum;
    for (int32_t I = 0; I < TDSPResource::CounterCount; ++I)
        Sum.FValues[I] = Saturate(int64_t{A.FValues[I]} + B.FValues[I]);
    return Sum;
}

TDSPResource operator-(const TDSPResource& A, const TDSPResource& B) noexcept {
    TDSPResource Difference;
    for (int32_t I = 0; I < TDSPResource::CounterCount; ++I)
        Difference.FValues[I] = Saturate(int64_t{A.FValues[I]} - B.FValues[I]);
    return Difference;
}

TDSPResource& TDSPResource::operator+=(const TDSPResource& B) noexcept {
    for (int32_t I = 0; I < CounterCount; ++I)
        FValues[I] = Saturate(int64_t{FValues[I]} + B.FValues[I]);
    return *this;
}

bool TDSPResource::FitsIn(const TDSPResource& A, const TDSPResource& Limit) noexcept {
    for (int32_t I = 0; I < CounterCount; ++I) {
        if (I != rcCacheMissTicks && A.FValues[I] > Limit.FValues[I])
            return false;
    }
    return true;
}

double TDSPResource::LoadFactor(const TDSPResource& Used, const TDSPResource& Limit) noexcept {
    double Load = 1.0;
    for (int32_t I = 0; I <= rcCacheMissTicks; ++I)
        Load += Limit.FValues[I] != 0 ? static_cast<double>(Used.FValues[I]) / Limit.FValues[I] : 1.0;
    return Load;
}

double TDSPResource::WeightedDelta(const TDSPResource& A, const TDSPResource& B, const TDSPResource& Limit,
                                   bool AllCounters) noexcept {
    const int32_t Last = AllCounters ? rcChOut : rcCacheMissTicks;
    double Delta = 0.0;
    for (int32_t I = 0; I <= Last; ++I) {
        if (Limit.FValues[I] == 0)
            continue;
        const double Difference = static_cast<double>(A.FValues[I]) - static_cast<double>(B.FValues[I]);
        Delta += Difference * (static_cast<double>(A.FValues[I]) / Limit.FValues[I]);
    }
    return Delta;
}

UnicodeString TDSPResource::Dump() const {
    return Platform::Format(u"#%3d MCPI:%5d MDPI:%5d MPlug:%5d Ticks:%5d(%d) CIn:%3d COut:%3d", FValues[rcCount],
                            FValues[rcMemCode], FValues[rcMemData], FValues[rcMemPlugIn], FValues[rcTicks],
                            FValues[rcCacheMissTicks], FValues[rcChIn], FValues[rcChOut]);
}

double ChannelLoad(const TDSPChannelResource& Used, const TDSPChannelResource& Capacity) noexcept {
    double Load = 1.0;
    const int32_t Count = std::clamp<int32_t>(Used.Count, 0, 2);
    for (int32_t I = 0; I < Count; ++I)
        Load += Capacity.Values[I] != 0 ? static_cast<double>(Used.Values[I]) / Capacity.Values[I] : 1.0;
    return Load;
}

} // namespace Dspfunctions_ns
