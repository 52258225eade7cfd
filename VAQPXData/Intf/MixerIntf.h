// The virtual mixers of a device and the mixer objects the model tells apart: sum buses, fader channels, encoders and
// selectors.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProvider;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXObject;
class IAudioID;
class ILogicProviderID;
class IPotProviderID;
class IFader;
class IKeyCarrier;
class IConsoleNet;

// A virtual mixer of a device.
class IVirtualMixer {
public:
    virtual uint8_t GetMixerNumber() = 0;
    // The mixer-side node that shows the elements of the given block container, or null.
    virtual Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject* Container) = 0;
    // The node under which the mixer shows I/O units, or null.
    virtual Bo_ns::IBlockObject* GetUnitNode() = 0;
    virtual Bo_ns::IBlockObject* AsMixerBlockObject() = 0;
    // The first logic provider of the mixer's logic block, or null.
    virtual ILogicProviderID* GetFirstLogicProvider() { return nullptr; }
    // The mixer's combined logic with the number (0-3), or null.
    virtual IPXObject* GetCombinedLogic(uint32_t Number) { return nullptr; }
    // The mixer's clean-feed test: whether it admits the fader channel (a project object) as
    // clean-feed source.
    virtual bool AdmitsCleanFeedSource(IPXObject* FaderChannel) { return false; }
    // The unit (a project object) was wired to another over ports that both carry "RESOURCE.MOUNT".
    virtual void NotifyUnitMounted(IPXObject* Unit) {}
    // The key carrier of the mixer, or null.
    virtual IKeyCarrier* GetMixerKeyCarrier() { return nullptr; }
    // The consoles the mixer spans: their number and the console by index (null past the end).
    virtual uint32_t GetConsoleCount() { return 0; }
    virtual IConsoleNet* GetConsole(uint32_t Index) { return nullptr; }
    // The mixer's name, its multichannel count and its property "AutomixOn".
    virtual UnicodeString GetMixerName() { return UnicodeString(); }
    virtual int32_t GetMultiChCount() { return 0; }
    virtual bool IsAutomixOn() { return false; }
    // ---- physical faders and the hardware-database update
    // Numbers the physical faders of the units (project objects) of one console, from the running number on:
    // appends (unit, fader number as the entry's id) to the output list, leaves the unit LeaveOut out, moves the
    // running offset on and answers the new running number.
    virtual uint32_t NumberPhysicalFaders(uint32_t Running, uint32_t& Offset, Bo_ns::TObjectsList& Units,
                                          Bo_ns::TObjectsList& Output, IPXObject* LeaveOut) {
        return Running;
    }
    // The number of the mixer's PFader objects, and its setting (undo caption "Fix Amount of PFaders").
    virtual uint32_t GetPFaderObjectCount() { return 0; }
    virtual void SetPFaderObjectCount(uint32_t Count) {}
    // The mixer's step before a hardware-database update.
    virtual void BeforeMixerHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {}

protected:
    ~IVirtualMixer() = default;
};

// A snapshot channel of a device: it is told the number of the device's virtual mixers.
class IMixerSnapshotChannel {
public:
    virtual void SetMixerCount(uint32_t Count) = 0;

protected:
    ~IMixerSnapshotChannel() = default;
};

// An object that also hangs under a virtual mixer.
class IVirtualMixerVirtualChild {
public:
    // 255: none.
    virtual uint8_t GetVirtualMixerNumber() = 0;
    // Each class that keeps the number sets it its own way; false when nothing was set.
    virtual bool SetVirtualMixerNumber(uint8_t Number) { return false; }
    // The virtual mixer the number names on the object's device; null for 255 or outside a device.
    virtual IVirtualMixer* GetVirtualMixer() { return nullptr; }

protected:
    ~IVirtualMixerVirtualChild() = default;
};

// A sum bus of a mixer.
class ISumBus {
public:
    // 0 PGM, 1 AUX, 2 PFL, 3 clean feed.
    virtual int32_t GetBusType() = 0;
    // The virtual mixer of the bus, or null.
    virtual IVirtualMixer* GetBusMixer() { return nullptr; }
    // The bus's name and its audio format (2: surround 5.1).
    virtual UnicodeString GetBusName() { return UnicodeString(); }
    virtual int32_t GetBusFormat() { return 0; }
    // What the audio section asks of its buses: the bus as project object, its mixer number (255:
    // none) and its byte "BusNumber".
    virtual IPXObject* GetBusPXObject() { return nullptr; }
    virtual uint8_t GetBusMixerNumber() { return 255; }
    virtual uint8_t GetBusNumber() { return 0; }

protected:
    ~ISumBus() = default;
};

// A fader channel.
class IFaderCh {
public:
    virtual uint8_t GetFaderMixerNumber() = 0;
    // The channel's item-id provider, whose value a fader layer's "FaderChID" takes; null when none.
    virtual Bo_ns::IItemIDProvider* GetFaderChItemIDProvider() { return nullptr; }
    // The fader whose layers 0 to 3 hold this channel, with the layer number; null with layer 0.
    virtual IFader* FindFaderOfChannel(uint32_t& Layer) {
        Layer = 0;
        return nullptr;
    }
    // The channel's name.
    virtual UnicodeString GetFaderChName() { return UnicodeString(); }
    // The channel as project object (properties "Pool", "Stereo", "DefaultView") and its "SOURCE"
    // audio id (null when the channel has none).
    virtual IPXObject* GetFaderChPXObject() { return nullptr; }
    virtual IAudioID* GetFaderChSource() { return nullptr; }

protected:
    ~IFaderCh() = default;
};

// An encoder: a hardware pot, a soft pot or a global pot. A pot outside a hardware unit answers the
// unit queries with 0.
class IEncoder {
public:
    virtual UnicodeString GetEncoderName() { return UnicodeString(); }
    virtual IPXObject* GetEncoderObject() { return nullptr; }
    virtual IPXObject* GetEncoderUnit() { return nullptr; }
    virtual IPotProviderID* GetEncoderPotProvider() { return nullptr; }
    virtual IPXObject* GetEncoderUnitItem() { return nullptr; }
    virtual uint32_t GetEncoderHWNumber() { return 0; }
    virtual int32_t GetEncoderKind() { return 0; }
    // The pot id value (0: none); a soft pot's provider value, whose low 16 bits name its pot.
    virtual uint32_t GetPotIDValue() { return 0; }
    virtual void SetPotIDValue(uint32_t Value) {}
    virtual uint32_t GetPotProviderValue() { return 0; }

protected:
    ~IEncoder() = default;
};

// Kinds that are told apart by their kind alone.
class ISelector {
protected:
    ~ISelector() = default;
};
// A source of a rotary selector's source list.
class ISelectorSource {
public:
    // "SourceLeft" and "SourceRight" as audio-id values.
    virtual void SetSelSourceValues(uint32_t Left, uint32_t Right) {}
    virtual uint32_t GetSourceLeftValue() { return 0; }
    virtual uint32_t GetSourceRightValue() { return 0; }

protected:
    ~ISelectorSource() = default;
};

// A list of selector sources.
class ISelSourceList {
public:
    virtual IPXObject* GetSelSourceListPXObject() = 0;
    // The sources (elements are selector sources).
    virtual Bo_ns::IBOBaseVector* GetSelSources() = 0;
    // The source that uses the audio id, or null.
    virtual Bo_ns::IBlockObject* FindSourceOf(IAudioID* ID) = 0;

protected:
    ~ISelSourceList() = default;
};

// An output routing: what it routes ("SOURCE").
class IOutputRouting {
public:
    virtual IPXObject* GetRoutingPXObject() = 0;
    // Null when it routes nothing.
    virtual IAudioID* GetRoutingSource() = 0;

protected:
    ~IOutputRouting() = default;
};

} // namespace Pxd_ns
