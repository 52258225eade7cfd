// Audio ids, stream names, the objects that provide audio signals and the DSP kinds the value filters tell apart.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;

class IAudioIDProvider {
public:
    // The distinguishing flag: the device's second provider.
    virtual bool IsSecondProvider() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The range's address record (base address bits 0-14, output bit 15, format bits 22-23, device
    // id bits 24-31) and its info record (size bits 0-15, type code bits 16-23).
    virtual uint32_t GetAddrRecord() { return 0; }
    virtual uint32_t GetInfoRecord() { return 0; }

protected:
    ~IAudioIDProvider() = default;
};

class ISignalProvidingObject {
public:
    virtual uint32_t GetAudioIDProviderCount() = 0;
    virtual IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) = 0;

protected:
    ~ISignalProvidingObject() = default;
};

// An audio-id value (audio ids and stream names).
class IAudioID {
public:
    virtual IBaseDevice* GetAudioDevice() = 0;
    // True when the value names something.
    virtual bool IsSet() = 0;
    virtual bool IsAudioIDEmpty() = 0;
    // Whether the value may refer to the source object.
    virtual bool CanReferenceSource(IPXObject* Source) = 0;
    virtual bool AcceptsKind(int32_t Kind) = 0;
    // Two fixed limits of the id space.
    virtual int32_t GetKindLimit() = 0;
    virtual int32_t GetGroupLimit() = 0;
    // The distinguishing flag that picks a device's second audio-id provider.
    virtual bool GetDistinguishingFlag() = 0;
    virtual UnicodeString GetAudioIDText() = 0;
    // Takes the owner context and class information anew (after loading); safe to run for
    // distinct ids in parallel.
    virtual void RefreshAudioID() {}
    // The 32-bit value, its direction (bit 15: an output), the type code of the range that
    // provides it (0 when empty) and that range's format.
    virtual uint32_t GetAudioIDValue() { return 0; }
    virtual bool IsOutput() { return false; }
    virtual int32_t GetType() { return 0; }
    virtual uint32_t GetFormat() { return 0; }

protected:
    ~IAudioID() = default;
};

// The text by which an object names an audio stream.
class IStreamNameID {
public:
    virtual UnicodeString GetStreamText() = 0;
    // 0 when nothing changed.
    virtual int32_t SetStreamText(const UnicodeString& Text) = 0;

protected:
    ~IStreamNameID() = default;
};

// A fixed processing of a DSP.
class IFixedProc {
public:
    virtual int32_t GetFixedProcFunction() = 0;

protected:
    ~IFixedProc() = default;
};

// A level detection of a DSP, told apart by its kind alone.
class ILevelDetect {
protected:
    ~ILevelDetect() = default;
};

// ---- DSP plug-ins, fader layers, faders and downmixes

} // namespace Pxd_ns

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IVAQClass;
class IVAQEditObject;
} // namespace Bo_ns

namespace Vaqdspinfo_ns {
struct TDSPParamInfo;
struct TDSPPluginInfo;
class TDSPPluginIDs;
} // namespace Vaqdspinfo_ns

namespace Pxd_ns {

class IFaderCh;
class IVirtualMixer;
class IVirtualMixerVirtualChild;

// A DSP plug-in instance: its block ID is (plug-in type << 8) + instance index; its parameters are
// bit fields of its 32-bit words as the plug-in catalogue describes them.
class IDSPPlugin {
public:
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual Bo_ns::IVAQEditObject* AsEditObject() = 0;
    virtual Bo_ns::IVAQClass* AsClass() = 0;
    virtual bool SetPluginType(uint16_t Type, uint8_t Index) = 0;
    virtual uint16_t GetPluginType() = 0;
    virtual UnicodeString GetParmsText() = 0;
    virtual bool GetParmInfo(uint32_t Index, Vaqdspinfo_ns::TDSPParamInfo& Info) = 0;
    virtual bool SetParm(uint32_t Index, int32_t Value, bool AllWords) = 0;
    // A read-only view of the word (a constant 0 outside the words); write through SetParmWord.
    virtual const uint32_t* GetParmWord(uint32_t WordIndex) const = 0;
    virtual const uint32_t* GetParmWord(uint32_t WordIndex) = 0;
    // False when the index is outside the words or the word already holds the value.
    virtual bool SetParmWord(uint32_t WordIndex, uint32_t Value) = 0;
    virtual int32_t GetParm(uint32_t Index) = 0;
    virtual const Vaqdspinfo_ns::TDSPPluginInfo* GetPluginInfo() = 0;

protected:
    ~IDSPPlugin() = default;
};

// A mixer's channel parameter defaults for one plug-in type and instance.
class IDSPPluginChannelDefault {
public:
    virtual IDSPPlugin* AsDSPPlugin() = 0;
    // The nearest virtual mixer among the ancestors, or null.
    virtual IVirtualMixer* GetVirtualMixer() = 0;

protected:
    ~IDSPPluginChannelDefault() = default;
};

// One layer of a physical fader: "FaderChID" (the item id of a fader channel), "InsertSource" (an
// audio id) and the plug-in types it controls.
class ILayer {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() = 0;

protected:
    ~ILayer() = default;
};

// A physical fader with its layers; layer n holds the fader channel the fader controls on layer n.
class IFader {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
    virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual Bo_ns::IBOBaseVector* GetLayers() = 0;
    // The fader channel on the layer with the ID, or null.
    virtual IFaderCh* GetLayerFaderChannel(uint32_t LayerID) = 0;
    // Puts the channel on the layer (null: takes the layer's channel off); a non-null DSP function
    // source is copied into the layer's plug-in ids. True when something changed.
    virtual bool SetLayerFaderChannel(uint32_t LayerID, IFaderCh* Channel, Bo_ns::IBlockObject* DSPFctSource) = 0;
    virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;

protected:
    ~IFader() = default;
};

// A 5.1 downmix: its plug-in list, one audio source per surround channel and its provided signals.
class IDownmix {
public:
    virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IBOBaseVector* GetPlugins() = 0;
    virtual Bo_ns::IBVBaseVector* GetMCSources() = 0;

protected:
    ~IDownmix() = default;
};

// The creation record from which an owner's provider n makes its audio ids: the owner type (an
// index of the audio-owner table), the audio format (0 mono, 1 stereo, 2 surround), the channel
// value and the flag bit.
struct TAudioIDOwnerRecord {
    uint8_t OwnerType;
    uint8_t Format;
    uint16_t ChannelValue;
    bool Flag;
};

// What the owner of an audio-id provider asks of it: take the owner's creation record as provider
// number n (from 1), and give back every id it holds before it is deleted.
class IAudioIDProviderSetup {
public:
    virtual void SetupFromRecord(const TAudioIDOwnerRecord& Record, uint32_t Number) = 0;
    virtual void ReleaseProvidedIDs() = 0;

protected:
    ~IAudioIDProviderSetup() = default;
};

} // namespace Pxd_ns
