// The virtual mixers of a device and the mixer objects the model tells apart: sum buses, fader channels, encoders and
// selectors.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IItemID;
class IItemIDProvider;
class IItemIDProviding;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXObject;
class IAudioID;
class ILogicProviderID;
class IPotProviderID;
class IFader;
class ILayer;
class IKeyCarrier;
class IConsoleNet;
class ICleanFeedBus;
class ISumBus;
class IFaderCh;
class IIOUnit;
class ILogicIDProviding;
class IPotIDProviding;
class IVirtualMixerVirtualChild;
class IPXRedirector;
class ISignalProvidingObject;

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
    // ---- the mixer's fader channels as the device's id export lists them
    virtual uint32_t GetFaderChCount() { return 0; }
    virtual IFaderCh* GetFaderChAt(uint32_t Index) { return nullptr; }
    // ---- what a unit asks of its mixer: the mixer's default unit of a unit type (null when none; with Create one
    // is made when there is none), the fader settings the mixer keeps for its units ("InvertFader", "ZerodbTop",
    // "FaderSpeed"; false when the mixer has no such setting), and the faders that come and go with a unit.
    virtual IIOUnit* GetDefaultUnit(uint32_t Type, bool Create) { return nullptr; }
    virtual bool GetMixerFaderSetting(std::u16string_view Name, uint8_t& Value) { return false; }
    virtual bool SetMixerFaderSetting(std::u16string_view Name, uint8_t Value) { return false; }
    // Records "Insert Faders" and appends the number of new faders; the first new fader, or null.
    virtual IFader* InsertFaders(uint32_t Count) { return nullptr; }
    // When the mixer holds at least as many faders as the unit has: records "Delete Fader with Unit"
    // and deletes that many from the end of its fader list.
    virtual void DeleteFaderWithUnit(IIOUnit* Unit) {}
    // Unless another unit of the device with a non-reserved id in this mixer has the same part type:
    // records "Delete DefaultUnit" and deletes the mixer's default unit of the unit's type.
    virtual void DeleteDefaultUnit(IIOUnit* Unit) {}

    // ---- what fader channels ask of their mixer
    // How many clean-feed buses can still be added when Wanted are asked for (per channel when PerChannel
    // is set, for the channel given); Result carries the mixer's own result code. 0: no room.
    virtual int32_t CheckBusLimits(int32_t& Result, uint32_t Wanted, bool PerChannel, IFaderCh* Channel) {
        Result = 0;
        return 0;
    }
    // Makes a clean-feed bus for the channel (stereo or mono) and returns it; null when none was made.
    virtual ICleanFeedBus* InsertCleanFeed(bool Stereo, IFaderCh* Channel) { return nullptr; }
    // A new sum bus of the mixer at the end of the device's sum-bus list; null when none was made.
    virtual ISumBus* InsertBus() { return nullptr; }
    // Deletes the device's sum bus (types 0-2) or clean feed (type 3) with the ID and renumbers that list from 0: 1;
    // 0 when nothing was deleted.
    virtual int32_t DeleteBus(int32_t ID, int32_t Type) { return 0; }
    // Appends the mixer's sum buses, then its clean feeds.
    virtual void ListBuses(Bo_ns::TObjectsList& List) {}
    // The item id in the mixer's property "DefaultFaderViewType" (0: no value), and its setter.
    virtual uint32_t GetDefaultFaderViewType() { return 0; }
    virtual void SetDefaultFaderViewType(uint32_t ViewTypeItemID) {}
    // The mixer's item-id provider (the scope of references meant within the mixer), or null.
    virtual Bo_ns::IItemIDProvider* GetMixerItemIDProvider() { return nullptr; }
    // ---- physical faders and the hardware-database update
    // Numbers the physical faders of the units (project objects) of one console, from the running number on:
    // appends (unit, fader number as the entry's id) to the output list, leaves the unit LeaveOut out, moves the
    // running offset on and answers the new running number.
    virtual uint32_t NumberPhysicalFaders(uint32_t Running, uint32_t& Offset, Bo_ns::TObjectsList& Units,
                                          Bo_ns::TObjectsList& Output, IPXObject* LeaveOut) {
        return Running;
    }
    // The number of the mixer's PFader objects, and its setting (undo caption "Fix Amount of PFaders").
    virtual uint32_t GetFaderObjectCount() { return 0; }
    virtual void SetFaderObjectCount(uint32_t Count) {}
    // The mixer's step before a hardware-database update.
    virtual void BeforeMixerHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {}
    // ---- what the data-version upgrade asks of a mixer
    // The provider of the mixer's provided logic id of the index (0-17; 3 is "PGM 1"), or with Special its single
    // special logic id; null beyond.
    virtual ILogicProviderID* GetMixerLogicProvider(uint32_t Index, bool Special) { return nullptr; }
    // The vector of the mixer's channel default plug-ins (element name "Vector", block id 15); the defaults of the
    // Aux/Bus control n have the block id 0x400 + n. Null when the mixer has none.
    virtual Bo_ns::IBOBaseVector* GetChannelDefaults() { return nullptr; }
    // ---- what the DSP fitting asks of a mixer
    // The mixer's faders, sum buses and clean-feed buses in their lists' order.
    virtual void ListMixerFaders(std::vector<IFader*>& Faders) {}
    virtual void ListMixerSumBuses(std::vector<ISumBus*>& Buses) {}
    virtual void ListMixerCleanFeeds(std::vector<ISumBus*>& Buses) {}
    // Over its faders, the layers below "RESOURCE.MAX_DEVICE_FADER_LAYERS" (default 4) that hold a
    // fader channel; its buses of format 2 (5.1); its fader channels with "MultiChannel" set.
    virtual int32_t CountAssignedFaderLayers() { return 0; }
    virtual int32_t CountMixerSurroundBuses() { return 0; }
    virtual int32_t CountMixerMultiChannelChs() { return 0; }
    // ---- the mixer's parts: its ids and object, its views of the device's lists (consoles, faders, fader
    // channels, sum buses, clean feeds; null when it has none) and its own lists
    virtual Bo_ns::IItemIDProviding* GetItemIDProviding() { return nullptr; }
    virtual IPXObject* GetPXObject() { return nullptr; }
    virtual ILogicIDProviding* GetLogicIDProviding() { return nullptr; }
    virtual IPXRedirector* GetConsoleRedirector() { return nullptr; }
    virtual IPXRedirector* GetFaderRedirector() { return nullptr; }
    virtual IPXRedirector* GetFaderChannelRedirector() { return nullptr; }
    virtual IPXRedirector* GetSumBusRedirector() { return nullptr; }
    virtual IPXRedirector* GetCleanFeedRedirector() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetPGMRoutingRules() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetCombinedLogics() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetSnapshotLogics() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetTimers() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetAutomixGroups() { return nullptr; }
    // ---- life cycle: the defaults of a new mixer once its device numbered it; emptying its members out of the
    // device lists before it is deleted
    virtual void InitNewMixer() {}
    virtual void DeleteContents() {}
    // ---- the mixer's fader layers, fader channels and units
    // The fader of the n-th layer slot in use (fader order, then slot order) with the slot; null past the end.
    virtual IFader* GetFaderOfLayerSlot(uint32_t Number, uint32_t& Layer) {
        Layer = 0;
        return nullptr;
    }
    // Lists every layer of the mixer's faders; the number listed.
    virtual uint32_t ListFaderLayers(Bo_ns::TObjectsList& List) { return 0; }
    // The layer's running position over the layers of the mixer's faders; null: the total.
    virtual uint32_t GetLayerPosition(ILayer* Layer) { return 0; }
    // A new fader channel of the device in the mixer, or null; the device's deletion of one.
    virtual IFaderCh* AddFaderChannel(uint32_t ID) { return nullptr; }
    virtual void DeleteFaderChannel(uint32_t ID) {}
    // The unit and those on its mount resource join the mixer (queued while the project loads);
    // whether a unit changed mixer. The queue and its assignment.
    virtual bool AssignUnitWithMounted(IIOUnit* Unit, std::vector<uint32_t>* Handled = nullptr) { return false; }
    virtual void QueuePendingUnit(IIOUnit* Unit) {}
    virtual void AssignPendingUnits() {}
    // ---- user restrictions: one bit per user group (0-15) and feature id; feature 0xFFFF asks whether any feature is
    // restricted for the group. The setting records the undo entry "Set Restriction"; false when it is refused.
    virtual bool GetRestriction(uint32_t Feature, uint32_t Group) { return false; }
    virtual bool SetRestriction(uint32_t Feature, uint32_t Group, bool On) { return false; }

protected:
    ~IVirtualMixer() = default;
};

// An object that also hangs under a virtual mixer.
class IVirtualMixerVirtualChild {
public:
    // 255: none.
    virtual uint8_t GetMixerID() = 0;
    // Each class that keeps the number sets it its own way; false when nothing was set.
    virtual bool SetMixerID(uint8_t Number) { return false; }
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
    // ---- what the data-version upgrade asks of a bus
    // The item id of the property "BusNumber", whose provider's number is the bus number; null when there is none.
    virtual Bo_ns::IItemID* GetBusNumberID() { return nullptr; }
    // ---- the bus's parts and its type, format and texts
    virtual IPXObject* AsPXObject() { return GetBusPXObject(); }
    virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() { return nullptr; }
    virtual ISignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
    // What the bus takes its signal from: "Aux 3", the clean feed's channel source or "(none)".
    virtual UnicodeString GetSourceLabel() { return UnicodeString(); }
    // The bus's own descriptive text: "Program", "Aux" or "PFL", a blank and its "BusNumber"; for a clean feed the
    // text of the fader channel its "CFSource" names, empty without one; empty for any other type.
    virtual UnicodeString GetBusText() { return UnicodeString(); }
    // False when nothing changes or the bus is a clean feed.
    virtual bool SetBusType(int32_t Type) { return false; }
    // The device's limit for buses of the bus's type; 0 when the device has none.
    virtual int32_t GetMaxBusCount() { return 0; }
    // Whether the format was taken.
    virtual bool SetBusFormat(int32_t Format) { return false; }

protected:
    ~ISumBus() = default;
};

// A clean-feed (N-1) bus of a mixer: "CFSource" names the fader channel it is for by item id (empty:
// none), "BusType" its bus type, its stereo flag and its "Label".
class ICleanFeedBus {
public:
    virtual IPXObject* GetCleanFeedPXObject() = 0;
    // Whether "CFSource" refers to the provider; whether it is empty.
    virtual bool IsCFSourceOf(Bo_ns::IItemIDProvider* Provider) = 0;
    virtual bool IsCFSourceEmpty() = 0;
    // Makes "CFSource" refer to the provider; null: the empty value of the scheme "Fader Channel".
    virtual void SetCFSource(Bo_ns::IItemIDProvider* Provider) = 0;
    virtual void SetCleanFeedBusType(int32_t Type) = 0;
    virtual void SetCleanFeedStereo(bool Stereo) = 0;
    virtual void SetCleanFeedLabel(const UnicodeString& Label) = 0;
    // ---- the clean feed's parts
    virtual IPXObject* AsPXObject() { return GetCleanFeedPXObject(); }
    virtual ISumBus* AsSumBus() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }

protected:
    ~ICleanFeedBus() = default;
};

// The snapshot channel of a device: entry m of its channel ids is the id of the fader channel it stands for in mixer m
// (0: none).
class IMixerSnapshotChannel {
public:
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The channel-id list (16-bit entries), or null.
    virtual Bo_ns::IBVBaseVector* GetChannelIDs() { return nullptr; }
    // Sized to Count entries, new entries 0 (the device's number of mixers changed).
    virtual void ResizeChannelIDs(uint32_t Count) {}
    // Every entry equal to the id becomes 0 (the fader channel is gone).
    virtual void ClearChannelID(uint32_t ChannelID) {}
    // Whether an entry is neither 0 nor the id.
    virtual bool HasOtherChannelID(uint32_t ChannelID) { return false; }
    // Every entry 0, then entry Mixer the id, the list grown to hold it.
    virtual void SetChannelID(uint32_t Mixer, uint32_t ChannelID) {}
    // Whether some entry is the id (never for 0): the snapshot channel belongs to that fader channel.
    virtual bool IsOfFaderChannel(uint32_t ChannelID) { return false; }

protected:
    ~IMixerSnapshotChannel() = default;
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
    // The value of the channel's logic id of the index (0 fader start, 1 PFL); 0 when it has none.
    virtual uint32_t GetFaderChLogicIDValue(uint32_t Index) { return 0; }

    // ---- the fader channel's own operations
    virtual IPXObject* AsPXObject() { return GetFaderChPXObject(); }
    virtual IPXObject* AsPXObject2() { return GetFaderChPXObject(); }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }
    // The fader that carries the channel on one of its layers 0-3, with the layer; null with layer 0.
    virtual IFader* FindFader(uint32_t& Layer) { return FindFaderOfChannel(Layer); }
    virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() { return nullptr; }
    // Switches "CleanFeed" and attaches, releases (Delete) or unassigns the channel's clean-feed bus;
    // false when the flag already had the value.
    virtual bool SetCleanFeed(bool On, bool Delete) { return false; }
    // The multichannel sources (a value vector of audio ids), or null.
    virtual Bo_ns::IBVBaseVector* GetMCSources() { return nullptr; }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    // The test of the layers that refer to the channel; true without such layers.
    virtual bool CheckLayerRefs() { return true; }
    // Whether the channel may be deleted: not while a fader layer holds it.
    virtual bool CanDelete() { return true; }
    // The channel's text for a picked property kind, as the channel editors' columns show it; empty for an unknown
    // kind.
    virtual UnicodeString GetColumnText(uint32_t Kind) { return UnicodeString(); }

protected:
    ~IFaderCh() = default;
};

// An encoder: a hardware pot, a soft pot, a global pot or a TFT element. A pot outside a hardware unit
// answers the unit queries with 0.
class IEncoder {
public:
    // The pot's text; with the side of a balance pot.
    virtual UnicodeString GetText(bool WithSide) { return UnicodeString(); }
    virtual IPXObject* GetEncoderObject() { return nullptr; }
    // The index of the pot among the pots of its kind in its unit.
    virtual uint16_t GetLocalIndex() { return 0; }
    virtual IPotProviderID* GetEncoderPotProvider() { return nullptr; }
    virtual int32_t ApplyControlType(int32_t Type) { return 0; }
    // The block object that owns the control (Outer: the outermost one).
    virtual Bo_ns::IBlockObject* GetControlOwner(bool Outer) { return nullptr; }
    virtual int32_t GetEncoderKind() { return 0; }
    virtual IPXObject* GetEncoderUnit() { return nullptr; }
    virtual IPXObject* GetEncoderUnitItem() { return nullptr; }
    virtual uint32_t GetEncoderHWNumber() { return 0; }
    // The pot id value (0: none); a soft pot's provider value, whose low 16 bits name its pot.
    virtual uint32_t GetPotIDValue() { return 0; }
    virtual void SetPotIDValue(uint32_t Value) {}
    virtual uint32_t GetPotProviderValue() { return 0; }

protected:
    ~IEncoder() = default;
};

// A selector of a device: its signals, its object and its number.
class ISelector {
public:
    virtual ISignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual Bo_ns::IItemIDProvider* GetItemIDProvider() { return nullptr; }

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
    virtual IPXObject* AsPXObject() { return nullptr; }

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
    // ---- the list's parts and its searches
    virtual IPXObject* AsPXObject() { return GetSelSourceListPXObject(); }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    // The entry that carries the source (both channels of a stereo left channel, a mono source
    // twice), or null.
    virtual IPXObject* FindEntryForSource(IAudioID* ID) { return nullptr; }
    // The first entry with exactly these two sources, or null.
    virtual IPXObject* FindEntryForPair(IAudioID* Left, IAudioID* Right) { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetEntries() { return GetSelSources(); }

protected:
    ~ISelSourceList() = default;
};

// An output routing: what it routes ("SOURCE").
class IOutputRouting {
public:
    virtual IPXObject* GetRoutingPXObject() = 0;
    // Null when it routes nothing.
    virtual IAudioID* GetRoutingSource() = 0;
    // The routing's "Source" id object, set or not, that a new source is assigned to; null when none.
    virtual IAudioID* GetRoutingSourceID() { return nullptr; }
    virtual IPXObject* AsPXObject() { return GetRoutingPXObject(); }

protected:
    ~IOutputRouting() = default;
};

// A timer of a virtual mixer.
class IMixerTimer {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IMixerTimer() = default;
};

// A mixer snapshot of a device.
class IMixerSnapshot {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IMixerSnapshot() = default;
};

// A PGM routing rule of a virtual mixer: a 64-bit deny mask.
class IPGMRoutingRule {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() = 0;
    // False when the mask is the current one.
    virtual bool SetDenyMask(uint64_t Mask) = 0;
    virtual uint64_t GetDenyMask() = 0;

protected:
    ~IPGMRoutingRule() = default;
};

class IDSPPlugin;
class IVirtualMixerVirtualChild;

// An automix group of a virtual mixer with its DSP plug-in.
class IAutomixGroup {
public:
    virtual IPXObject* GetPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* GetItemIDProviding() = 0;
    // Null when the group has no plug-in.
    virtual IDSPPlugin* GetPlugin() = 0;
    virtual IVirtualMixerVirtualChild* GetVirtualMixerVirtualChild() = 0;

protected:
    ~IAutomixGroup() = default;
};

// ---- output functions and super output functions

class IPXObjectVec;

// An output function: its signal, its conditions (block ID 0 the default one) and its right-channel twin.
class IOutputFct {
public:
    virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IBOBaseVector* GetConditions() = 0;
    // Makes this one the right-channel twin of the other; nothing for another class or itself.
    virtual void TakeRFromL(IOutputFct* Other) = 0;

protected:
    ~IOutputFct() = default;
};

// The input list of a super output function.
class ISOFInputs {
public:
    virtual IPXObjectVec* AsPXObjectVec() = 0;
    virtual Bo_ns::IBOBaseVector* AsBOBaseVector() = 0;

protected:
    ~ISOFInputs() = default;
};

// One input of a super output function: its list of sources (block ID 0 the default one).
class ISOFSources {
public:
    virtual IPXObjectVec* AsPXObjectVec() = 0;
    virtual Bo_ns::IBOBaseVector* AsBOBaseVector() = 0;

protected:
    ~ISOFSources() = default;
};

} // namespace Pxd_ns
