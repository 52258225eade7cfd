// The channel query THWQChannels and the filter that lists the channels of a signal or of a part's signals by it.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Hwinfo_ns {

// Abstract base of hardware queries.
template <int N>
class CHWQBase {
public:
    virtual ~CHWQBase() = default;
    virtual uint64_t GetQueryValue() = 0;
};

using TIOType = uint8_t;
using TAudioType = uint32_t;
using TIOTypeList = std::vector<TIOType>;
using TATypeList = std::vector<TAudioType>;

// Direction bits of a query.
enum : uint32_t {
    hqdOutput = 0x80000000u, // signals whose "IOFlag" is set
    hqdInput = 0x40000000u,  // signals whose "IOFlag" is clear
};

// The criteria of a channel listing: directions and audio types of the signals, association
// numbers and I/O types of the channels, one channel per association number or I/O type.
class THWQChannels : public CHWQBase<1> {
public:
    THWQChannels() = default;
    uint64_t GetQueryValue() override { return 0; }

    // A copy of a list that is not empty; none (every I/O type) otherwise.
    void SetIncludedIOTypes(const TIOTypeList* List);
    void SetIncludedAudioTypes(const TATypeList* List);
    // Negative: output signals; bit 30 set: input signals; otherwise both.
    void SetDirection(int32_t Direction);
    // One channel per association number.
    void SetUniqueAssoc(bool On);

    // The values taken by the one-per rules during one listing.
    struct TMemory {
        std::set<uint32_t> Assocs;
        std::set<uint32_t> IOTypes;
    };
    // Whether a signal of that direction flag and type passes the signal test.
    bool SignalPasses(bool IOFlag, uint32_t Type) const;
    // Whether the signal test is active at all.
    bool HasSignalTest() const;
    // The channel test: whether the channel with that association and I/O type is listed.
    bool ChannelPasses(uint32_t Assoc, uint32_t IOType, TMemory& Memory) const;

    uint32_t GetFlags() const noexcept { return FFlags; }
    uint32_t GetIncludedDirections() const noexcept { return FIncludedDirections; }

private:
    uint32_t FFlags = 0;
    std::unique_ptr<std::vector<uint32_t>> FExcludedAssocs;
    std::unique_ptr<std::vector<uint32_t>> FIncludedAssocs;
    std::unique_ptr<TIOTypeList> FExcludedIOTypes;
    std::unique_ptr<TIOTypeList> FIncludedIOTypes;
    std::unique_ptr<TATypeList> FExcludedAudioTypes;
    std::unique_ptr<TATypeList> FIncludedAudioTypes;
    uint32_t FIncludedDirections = 0;
    uint32_t FExcludedDirections = 0;
};

// A signal as the channel listing sees it: its record (with "IOFlag" and "Type") and its
// channels in order.
class IHWQSignal {
public:
    virtual IHWInfo* GetSignalInfo() = 0;
    virtual void GetChannels(std::vector<IHWInfo*>& Channels) = 0;

protected:
    ~IHWQSignal() = default;
};

// Appends the channels of one signal that pass the query (every channel without one): the
// channel as IHWInfo, its block id, its display name. The one-per memory starts empty.
void ListQueriedSignalChannels(IHWQSignal* Signal, TObjectsList* List, const THWQChannels* Query);
// The same over the signals of a part, in their order, with the signal test and one memory
// shared by all signals.
void ListQueriedPartChannels(const std::vector<IHWQSignal*>& Signals, TObjectsList* List, const THWQChannels* Query);

} // namespace Hwinfo_ns
