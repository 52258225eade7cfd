// Audio ids, stream names, the objects that provide audio signals and the DSP kinds the value filters tell apart.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;
class IAudioIDProvider;
class IAudioID;
class IAudioIDProviders;
class IAudioProviderIDs;
class IVirtualMixer;

// A range of audio addresses as a creation record and a provider describe it.
class IAudioAddr {
public:
    // Base address (15 bits).
    virtual uint32_t GetAddr() { return 0; }
    // Number of addresses.
    virtual uint32_t GetSize() { return 0; }
    // Offset from the parent range's base address.
    virtual uint32_t GetOffset() { return 0; }
    // 0 Mono, 1 Stereo, 2 Surround 5.1, 3 a base-address range.
    virtual uint32_t GetFormat() { return 0; }
    virtual bool IsOutput() { return false; }

protected:
    ~IAudioAddr() = default;
};

// One address range of a device's audio address space that hands out the ids of its channels.
class IAudioIDProvider : public IAudioAddr {
public:
    // The distinguishing flag: the device's second provider.
    virtual bool IsSecondProvider() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The range's address record (base address bits 0-14, output bit 15, format bits 22-23, device
    // id bits 24-31) and its info record (size bits 0-15, type code bits 16-23).
    virtual uint32_t GetAddrRecord() { return 0; }
    virtual uint32_t GetInfoRecord() { return 0; }
    virtual Bo_ns::IBlockObject* GetProviderBlockObject() { return nullptr; }
    // The source type code of the range (63: unit I/O).
    virtual uint32_t GetType() { return 0; }
    // The id of channel Index; null while the provider has no device and never made it.
    virtual IAudioID* GetAudioIDAt(uint32_t Index) { return nullptr; }
    // The range this one lies in, or null.
    virtual IAudioIDProvider* GetParentProvider() { return nullptr; }
    // The register of the ranges placed inside this one, or null.
    virtual IAudioProviderIDs* GetSubRegisterIntf() { return nullptr; }
    virtual uint32_t GetChildCount() { return 0; }
    // Rewrites the device id of the range and of every reference that carried the old one.
    virtual bool SetDeviceID(uint8_t ID) { return false; }

protected:
    ~IAudioIDProvider() = default;
};

// The owned list of an object's audio-id providers.
class IAudioIDProviders {
public:
    virtual uint32_t GetProviderCount() = 0;
    virtual IAudioIDProvider* GetProvider(uint32_t Index) = 0;

protected:
    ~IAudioIDProviders() = default;
};

// A register of audio-id providers: a device's register of all its typed ranges, or a provider's
// register of the ranges placed inside it. The register owns none of them.
class IAudioProviderIDs {
public:
    virtual void Register(IAudioIDProvider* Provider) = 0;
    virtual void Unregister(IAudioIDProvider* Provider) = 0;
    // The first place at or after Start for Size addresses that no registered range covers and
    // that is not in Excluded; false when none is left below 0x8000.
    virtual bool FindFreeAddr(uint32_t& Start, uint32_t Size, const std::vector<uint32_t>* Excluded) = 0;
    // The provider whose span holds the id's address with its direction: a channel-format range
    // first, else the smallest base-address range; null when none.
    virtual IAudioIDProvider* FindProvider(IAudioID* ID) = 0;
    // The same for a plain value.
    virtual IAudioIDProvider* FindProviderOf(uint32_t Value) = 0;

protected:
    ~IAudioProviderIDs() = default;
};

// What an acceptance check of an audio id knows of where the id comes from.
struct TAudioIDContext {
    IBaseDevice* Device = nullptr;
    IVirtualMixer* Mixer = nullptr;
    uint32_t Flags = 0;
};

class ISignalProvidingObject {
public:
    virtual uint32_t GetAudioIDProviderCount() = 0;
    virtual IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) = 0;
    // The id that provider Provider hands out for the channel; null when it gives none or there is
    // no such provider.
    virtual IAudioID* GetAudioID(uint32_t Provider, uint32_t Channel) {
        IAudioIDProvider* Found = GetAudioIDProviderAt(Provider);
        return Found != nullptr ? Found->GetAudioIDAt(Channel) : nullptr;
    }
    // The owned list of providers, or null where the object keeps them otherwise.
    virtual IAudioIDProviders* GetAudioIDProviders() { return nullptr; }
    // The first provider whose range covers the address span with its direction, or null.
    virtual IAudioIDProvider* FindAudioIDProvider(IAudioAddr& Addr) { return nullptr; }
    // Makes or adapts the providers from the owner's properties; nothing by default.
    virtual void UpdateAudioIDProviders() {}

protected:
    ~ISignalProvidingObject() = default;
};

// An audio-id value (audio ids and stream names). Where the value names a signal: GetAudioDevice is
// the device above the owner, IsSet and IsAudioIDEmpty tell whether the value is assigned, and
// GetAudioIDValue is the 32-bit value (device id bits 24-31, format 22-23, phase 16, output 15,
// address 0-14).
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

    // ---- the referenced signal
    // Stores a non-zero value directly (no notification, no undo), then refreshes what the id
    // knows of its provider: the given one, or with none the one found for the value.
    virtual void Reattach(IAudioIDProvider* Provider, uint32_t Value) {}
    // Bits 0-14.
    virtual uint32_t GetAddr() { return 0; }
    // The object that holds the providing range, as last found.
    virtual Bo_ns::IBlockObject* GetSourceObject() { return nullptr; }
    // Bits 24-31.
    virtual uint8_t GetDeviceID() { return 0; }
    virtual bool SetDeviceID(uint8_t ID) { return false; }
    // The project's device named by bits 24-31; null for 0 or without project.
    virtual IBaseDevice* GetSourceDevice() { return nullptr; }
    // The virtual mixer of the source object, or null.
    virtual IVirtualMixer* GetSourceMixer() { return nullptr; }
    virtual bool SetOutput(bool Output) { return false; }
    // Address minus the providing range's base address.
    virtual uint32_t GetSubChannel() { return 0; }
    virtual void SetSubChannel(uint32_t SubChannel) {}
    // Bit 16.
    virtual bool GetPhase() { return false; }
    virtual bool SetPhase(bool Phase) { return false; }
    virtual void SetPreferredSubChannel(uint8_t SubChannel) {}
    virtual uint32_t GetFlags() { return 0; }
    virtual bool HasFlags(uint32_t Mask) { return false; }
    virtual void SetFlags(uint32_t Mask) {}
    // The providing range found for the value in the source device's register; null when none.
    virtual IAudioIDProvider* GetProvider() { return nullptr; }
    // Whether this value may take the id: with the id's own context, or a given one.
    virtual bool IsAcceptedHere(IAudioID* ID) { return true; }
    virtual bool IsAcceptedHereIn(IAudioID* ID, const TAudioIDContext& Context) { return true; }
    // Tests of the source channel's I/O type.
    virtual bool HasIOType13Or14() { return false; }
    virtual bool HasIOType15Or16() { return false; }
    virtual bool IsConsoleIOType37() { return false; }
    virtual bool IsIOTypeSetA() { return false; }
    virtual bool IsIOTypeSetB() { return false; }
    virtual bool HasHardwareIOType() { return false; }
    virtual UnicodeString GetHWLabel() { return UnicodeString(); }
    // Display texts of the referenced signal.
    virtual UnicodeString GetText(bool PreferLabel, bool WithSubChannel, bool WithDevice, bool WithMixer) {
        return UnicodeString();
    }
    virtual UnicodeString GetPairText(bool PreferLabel, bool WithDevice, bool WithMixer) { return UnicodeString(); }
    virtual UnicodeString GetIOUnitText() { return UnicodeString(); }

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
    // Takes the processing settings of the other layer of the same input pool.
    virtual void UpdatePoolProcessings(ILayer* Other) {}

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

// ---- the audio section of a console and what it hands out

class IEncoder;
class IFader;
class IFaderCh;
class ISumBus;
class IOutputRouting;
class ITBChannel;

// One AES67 stream configuration of a console; its settings are the properties of its XML class.
class IAES67StreamConfig {
public:
    virtual IPXObject* GetPXObject() = 0;

protected:
    ~IAES67StreamConfig() = default;
};

// The audio section of a console device: its lists of audio and mixing objects and the questions the
// editors ask of them.
class IAudio {
public:
    virtual IPXObject* GetPXObject() = 0;
    virtual ISignalProvidingObject* GetSignalProvidingObject() = 0;
    // ---- the lists
    virtual Bo_ns::IBOBaseVector* GetFixedProcs() = 0;
    virtual Bo_ns::IBOBaseVector* GetFaders() = 0;
    virtual Bo_ns::IBOBaseVector* GetFaderChs() = 0;
    virtual Bo_ns::IBOBaseVector* GetPgmBuses() = 0;
    virtual Bo_ns::IBOBaseVector* GetOutputFcts() = 0;
    virtual Bo_ns::IBOBaseVector* GetSuperOutputFcts() = 0;
    virtual Bo_ns::IBOBaseVector* GetCleanFeeds() = 0;
    virtual Bo_ns::IBOBaseVector* GetPots() = 0;
    virtual Bo_ns::IBOBaseVector* GetMuteLogics() = 0;
    virtual Bo_ns::IBOBaseVector* GetInputPools() = 0;
    virtual Bo_ns::IBOBaseVector* GetSelSourceLists() = 0;
    virtual Bo_ns::IBOBaseVector* GetOutputRoutings() = 0;
    virtual Bo_ns::IBOBaseVector* GetSelectors() = 0;
    virtual Bo_ns::IBOBaseVector* GetSwitchInserts() = 0;
    virtual Bo_ns::IBOBaseVector* GetSoftPots() = 0;
    virtual Bo_ns::IBOBaseVector* GetDownmixes() = 0;
    virtual Bo_ns::IBOBaseVector* GetAES67StreamConfigs() = 0;
    // ---- fader channels, selector sources and routings
    // A new fader channel with the id (undo step "Insert"); null at the limit "RESOURCE.MAX_FADER_CHS".
    virtual IFaderCh* AddFaderChannel(uint32_t ID) = 0;
    // Deletes the fader channel with the id (undo step "Delete"); nothing when no channel has it.
    virtual void DeleteFaderChannel(uint32_t ID) = 0;
    virtual uint32_t CountSelectorSources() = 0;
    // Every fader channel of the pool takes the view's id as its "DefaultView".
    virtual void SetPoolDefaultView(uint32_t Pool, Bo_ns::IBlockObject* View) = 0;
    virtual void RemoveAudioIDFromAllSelectorSourceLists(IAudioID* ID) = 0;
    // Nothing when the index is not below the number of lists.
    virtual void RemoveAudioIDFromSelectorSourceList(IAudioID* ID, uint32_t ListIndex) = 0;
    virtual void AddAudioIDToSelectorSourceList(IAudioID* ID, uint32_t ListIndex) = 0;
    virtual uint32_t CountSelectorAndInsertRoutings() = 0;
    // DefaultObjectID gives the section's own default object, made on first request.
    virtual IOutputRouting* GetOutputRouting(uint32_t ID) = 0;
    virtual IAES67StreamConfig* GetAES67StreamConfig(uint32_t ID) = 0;
    // The I/O channel fed by the routing, among the channels of the unit (0: any unit); null when none.
    virtual ITBChannel* GetOutputRoutingChannel(IOutputRouting* Routing, uint32_t UnitID) = 0;
    virtual ITBChannel* FindRoutedUnitChannel(uint32_t UnitID) = 0;
    // The base address of the channel's provider 0 OR the channel number's low byte; 0 without one.
    virtual uint16_t GetSourceAddress(ITBChannel* Channel, uint32_t Number) = 0;
    virtual void UpdatePoolProcessings(IFaderCh* Channel) = 0;
    // ---- pots, layers and buses
    virtual void CreateBalancePots() = 0;
    virtual uint32_t CountLayers() = 0;
    virtual uint32_t GetMaxLayerCount() = 0;
    // The fader that holds the n-th layer with a fader channel (from 0) and that layer's id; null past the end.
    virtual IFader* GetLayerByIndex(uint32_t Index, uint32_t& LayerID) = 0;
    // Mixer 255: every mixer.
    virtual uint32_t CountBuses(int32_t BusType, uint8_t Mixer) = 0;
    // A bus not in bus order gives the number of buses in bus order.
    virtual uint32_t GetBusIndex(ISumBus* Bus) = 0;
    virtual ISumBus* GetBusByIndex(uint32_t Index) = 0;
    virtual void AddSoftPot() = 0;
    virtual bool DeleteSoftPot(uint32_t ID) = 0;
    virtual bool IsCleanFeedSource(IPXObject* Object) = 0;
    virtual IFaderCh* FindFaderChannelBySource(ITBChannel* Channel) = 0;
    // Switches the I/O channel to stereo or mono; true when the unit changed it.
    virtual bool SetSourceStereo(ITBChannel* Channel, bool Stereo) = 0;
    virtual IPXObject* GetOutputFctByID(uint32_t ID) = 0;
    virtual IPXObject* GetSelectorByID(uint32_t ID) = 0;
    virtual IEncoder* GetPotByID(uint32_t ID) = 0;
    virtual IEncoder* AppendPot() = 0;
    virtual uint32_t CountCleanFeedsOfOtherFaderChannels(IFaderCh* Channel) = 0;
    // The capacity of output functions: maximum, used, whether prioritisation is allowed; the
    // functions' "Priority" bytes are ORed into AnyPriority, which the caller sets first.
    virtual void GetOutputFctCapacity(int32_t& Maximum, int32_t& Used, int32_t& Prioritisation,
                                      uint8_t& AnyPriority) = 0;
    virtual void RemoveFaderLayersWithoutChannel() = 0;

protected:
    ~IAudio() = default;
};

} // namespace Pxd_ns
