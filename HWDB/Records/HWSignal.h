// THWSignal: one audio signal of a function block, its range, direction and type in one signal word, and its channels.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWFctBlock.h"

#include <cstdint>

namespace Platform {
class TXmlNode;
}

namespace Hwinfo_ns {

class THWChannel;

class IHWSignal {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // Whether a channel of the signal covers the position.
    virtual bool HasChannel(uint32_t Position) = 0;

protected:
    ~IHWSignal() = default;
};

// Values, in stream order, all in the signal word: "Range" (bits 0-13), "StaticRange" (bit 14),
// "IOFlag" (bit 15), "Type" (bits 16-21). The channels are the vector "HWChannel" (id 2).
class THWSignal : public THWInfo, public IHWSignal {
public:
    static constexpr TVAQClassID ClassID = THWSignalClassID;

    explicit THWSignal(IBlockObject* Parent);
    ~THWSignal() override;

    // "Signal Type %d Range %d".
    UnicodeString GetDisplayName() override;
    // The four values in "Values", then, unless the filter's flags hold 0x800, the channels as
    // "&Channels" (2).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IHWSignal
    IHWInfo* GetHWInfo() override { return this; }
    // False at or above "Range"; else whether a channel's [Offset & ~1, +Range) holds the position.
    bool HasChannel(uint32_t Position) override;

    // A channel element: a new channel with the next id, its values from the attributes, its
    // "Options" evaluated on it; a signal without "StaticRange" then grows its "Range" to the
    // first multiple of the channel's range above its offset (a channel range of 0 leaves it).
    THWChannel* AddChannel(const Platform::TXmlNode& Node);

    uint32_t GetSignalWord() const noexcept { return FSignalWord; }
    THWDBObjectVector* GetChannels() noexcept { return FChannels; }

private:
    uint32_t FSignalWord = 0;
    THWDBObjectVector* FChannels;
};

} // namespace Hwinfo_ns
