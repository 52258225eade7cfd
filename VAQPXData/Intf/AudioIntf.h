// Audio ids, stream names, the objects that provide audio signals and the DSP kinds the value filters tell apart.
#pragma once

#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IItemIDProviding;
} // namespace Bo_ns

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
    // Whether bit 15 (0x8000, the output bit) of the address record is set.
    bool GetDataAddrBit15() { return (GetAddrRecord() & 0x8000u) != 0; }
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
    // The owner's mark that the range carries a stereo pair (a fixed processing's output).
    virtual void SetStereoMark(bool Stereo) {}
    virtual bool GetStereoMark() { return false; }
    // Whether the pickers leave the range out; no range of the model hides itself so far.
    virtual bool IsHidden() { return false; }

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
    // The name the DSP processing shows for it.
    virtual UnicodeString GetFixedProcName() { return UnicodeString(); }
    // ---- the chain of DSP functions
    virtual ISignalProvidingObject* AsSignalProvider() { return nullptr; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The functions in chain order (elements IFixedProcFct); null where there is no chain.
    virtual Bo_ns::IBOBaseVector* GetFunctions() { return nullptr; }
    // The number of functions of the chain whose "Type" is the type.
    virtual uint32_t CountFunctionsOfType(uint8_t Type) { return 0; }
    // True when a function of the type may not be added to the chain.
    virtual bool IsFunctionExcluded(uint8_t Type) { return true; }

protected:
    ~IFixedProc() = default;
};

} // namespace Pxd_ns

namespace Bo_ns {
class IBVBaseVector;
class IItemIDProviding;
} // namespace Bo_ns

namespace Pxd_ns {

class ILogicIDProviding;

// A level detector of a console's logic: its audio sources (one per channel of its format), its two
// logic outputs and its item id.
class ILevelDetect {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The audio sources, a value vector of audio ids.
    virtual Bo_ns::IBVBaseVector* GetMCSources() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    // The name the DSP processing shows for it.
    virtual UnicodeString GetLevelDetectName() { return UnicodeString(); }
    // The detector's mode (2: loudness), the number its property "Mode" keeps.
    virtual uint32_t GetLevelDetectMode() { return 1; }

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
class TObjectsList;
} // namespace Bo_ns

namespace Vaqdspinfo_ns {
struct TDSPParamInfo;
struct TDSPPluginInfo;
class TDSPPluginIDs;
class TDSPPluginID;
} // namespace Vaqdspinfo_ns

namespace Pxd_ns {

class IFader;
class IFaderCh;
class IVirtualMixer;
class IVirtualMixerVirtualChild;
class IPotIDProviding;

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
    virtual ISignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }
    // The number of plug-in entries with the plug-in number.
    virtual uint32_t CountDSPPlugins(uint8_t Number) { return 0; }
    // Appends an entry with the number of the id; the new entry, or null.
    virtual Vaqdspinfo_ns::TDSPPluginID* AppendDSPPlugin(const Vaqdspinfo_ns::TDSPPluginID& ID) { return nullptr; }
    // Removes the first entry with the id's number (no undo step); whether one was removed.
    virtual bool RemoveDSPPluginID(const Vaqdspinfo_ns::TDSPPluginID& ID) { return false; }
    // Takes the processing settings of the other layer of the same input pool (undo step
    // "UpdatePoolProcessings"); anything but a layer is ignored.
    virtual void UpdatePoolProcessings(ILayer* Other) {}
    virtual Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() = 0;
    // Whether the plug-in may not be added: the device's function table lacks it, or the layer holds
    // a plug-in that excludes it.
    virtual bool IsDSPPluginExcluded(uint8_t Number) { return true; }
    // Edits with one undo step each and the pool update; false (and no step) for a bad position.
    virtual bool InsertDSPPlugin(uint32_t Position, const Vaqdspinfo_ns::TDSPPluginID& ID) { return false; }
    virtual bool RemoveDSPPlugin(uint32_t Position) { return false; }
    virtual bool SortDSPPlugins(uint32_t From, uint32_t To) { return false; }
    // The fader that carries the layer (its parent's parent), or null.
    virtual IFader* GetFader() { return nullptr; }
    // What the layer test of a fader channel asks: the count the layer reports of its uses.
    virtual uint32_t GetLayerUseCount() { return 0; }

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
    // The value the layer test of a fader channel compares with 1.
    virtual int32_t GetFaderLayerMode() { return 0; }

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

// ---- DSP processing: process blocks, DSPs, their rating jobs and the modules that carry DSPs

} // namespace Pxd_ns

namespace Dspfunctions_ns {
class TDSPFunction;
class TDSPResource;
struct TDSPChannelResource;
} // namespace Dspfunctions_ns

namespace Vaqsvc_threads {
class IThreadedJob;
}

namespace Pxd_ns {

class IDSP;
class IFittingProcessor;
class IDSPProcessBlock;

// Function ids (their low 16 bits) of a set of DSP functions.
using TDSPFunctionIDSet = std::set<uint16_t>;
// Process types already charged once on a DSP (plug-in memory of the oldest DSP generation).
using TDSPChargedTypes = std::set<int32_t>;
// The process types of a block tree, each once, with the first block of that type.
using TDSPProcessTypeList = std::vector<std::pair<int32_t, IDSPProcessBlock*>>;

// Sub-processing classes of a process block.
enum : uint32_t {
    spcAny = 0,
    spcStandard = 1,
    spcAdditional = 2,
};

// A node of a device's DSP processing tree: one instance of a DSP function with its sub-processings.
class IDSPProcessBlock {
public:
    virtual IPXObject* AsPXObject() = 0;
    // Sub-processings whose process type is recorded for the class.
    virtual int32_t CountSubProcs(uint32_t Class) = 0;
    // The index-th sub-processing (from 0) whose type is recorded for the class; null when fewer.
    virtual IDSPProcessBlock* GetSubProc(int32_t Index, uint32_t Class) = 0;
    // The first sub-processing with both the object ID and the process type, or null.
    virtual IDSPProcessBlock* FindSubProc(int32_t ObjectID, int32_t ProcessType) = 0;
    // Whether a sub-processing of the function would still fit into the capacity (true without one).
    virtual bool CanAddSubProc(int32_t FunctionID) = 0;
    virtual Dspfunctions_ns::TDSPResource GetCapacity() = 0;
    virtual Dspfunctions_ns::TDSPResource GetUsedResources() = 0;
    virtual Dspfunctions_ns::TDSPResource GetUsedResources(TDSPChargedTypes& Charged) = 0;
    virtual void SetUserValue(int32_t Value) = 0;
    virtual int32_t GetUserValue() = 0;
    virtual void SetProcessType(int32_t FunctionID) = 0;
    // By the function's section name; an unknown name resets the block.
    virtual void SetProcessTypeByName(const UnicodeString& Name) = 0;
    // A sub-processing at the position (-1 appends, 0 the front), or the first filler taking its place.
    virtual IDSPProcessBlock* AddSubProcAt(int32_t ObjectID, int32_t FunctionID, uint32_t Multiplicity,
                                           int32_t Position, uint32_t Class) = 0;
    // Sub-processings with the object ID 0xFFFF.
    virtual int32_t CountFillers() = 0;
    virtual int32_t GetProcessTypeID() = 0;
    // Appends the tree's lines, the block's indented by Indent blanks.
    virtual void DumpTree(std::vector<UnicodeString>& Lines, int32_t Indent) = 0;
    // The function record of the block (an empty one while it has none).
    virtual const Dspfunctions_ns::TDSPFunction& GetFunctionRecord() = 0;
    // Appends a sub-processing of the function, unless a set capacity refuses it (null).
    virtual IDSPProcessBlock* AddSubProc(int32_t FunctionID, int32_t ObjectID, uint32_t Class) = 0;
    virtual IDSPProcessBlock* AddSubProcByName(const UnicodeString& Name, uint32_t Class) = 0;
    virtual void SetMFact(uint32_t Multiplicity) = 0;
    virtual uint32_t GetMFact() = 0;
    // Fills up with filler lines to the minimum count and a whole number of line groups; the groups.
    virtual int32_t EnsureLines(int32_t FunctionID, uint32_t Multiplicity) = 0;
    virtual int32_t CollectProcessTypes(TDSPProcessTypeList& List) = 0;
    virtual Dspfunctions_ns::TDSPResource GetFreeResources() = 0;
    virtual Dspfunctions_ns::TDSPResource GetFreeResources(TDSPChargedTypes& Charged) = 0;
    virtual double GetRate() = 0;
    virtual void SetRate(double Rate) = 0;
    // The free resources as if the block were a sub-processing; the tree is left as it was.
    virtual Dspfunctions_ns::TDSPResource GetFreeResourcesWith(IDSPProcessBlock* Block) = 0;
    virtual UnicodeString GetBlockName() = 0;
    virtual void SetSizing(int32_t A, int32_t B) = 0;
    // "none" for a block without parent block, else the parent's classes ("Standard", "Additional")
    // under which the block's type is recorded.
    virtual UnicodeString GetSubProcClassText(IDSPProcessBlock* Block) = 0;
    // False when the block's function or a direct sub-processing's has reached its MaxPerDSP on the DSP.
    virtual bool CheckMaxPerDSP(IDSP* DSP) = 0;
    virtual int32_t CountTypesInSet(const TDSPFunctionIDSet& Set) = 0;
    virtual bool MoveSubProcs(uint32_t From, uint32_t To, uint32_t Count) = 0;

protected:
    ~IDSPProcessBlock() = default;
};

// The rating job of a DSP: rates one block on the DSP through the DSP's fitting processor.
class IDSPRateJob {
public:
    // Takes the block and the shared pending counter, which it increments.
    virtual void Setup(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) = 0;
    virtual double GetResult() = 0;
    virtual Vaqsvc_threads::IThreadedJob* AsThreadedJob() = 0;
    // Rates the block (when the DSP is in a fitting processor), decrements the counter and answers
    // its new value; 0 when nothing was set up.
    virtual int32_t Run() = 0;
    virtual void Release() = 0;

protected:
    ~IDSPRateJob() = default;
};

// One DSP: the root block of what is placed on it, with its capacity and its module's channels.
class IDSP {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IDSPProcessBlock* AsProcessBlock() = 0;
    // The fitting processor that owns the DSP list, or null.
    virtual IFittingProcessor* GetFittingProcessor() = 0;
    // Takes the DSP generation from the device and the limits as capacity; placed blocks go.
    virtual void SetCapacity(const Dspfunctions_ns::TDSPResource& Capacity) = 0;
    // Places the block (its ownership moves to the DSP) before the first reserved-channel block.
    virtual void InsertProc(IDSPProcessBlock* Block) = 0;
    virtual Dspfunctions_ns::TDSPChannelResource GetChannelCapacity() = 0;
    virtual Dspfunctions_ns::TDSPChannelResource GetUsedChannels() = 0;
    virtual Dspfunctions_ns::TDSPChannelResource GetFreeChannels() = 0;
    // The free-capacity rating: the larger, the emptier.
    virtual double GetRating() = 0;
    virtual Vaqsvc_threads::IThreadedJob* PrepareRateJob(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) = 0;
    virtual IDSPRateJob* GetRateJob() = 0;
    // Blocks of the type (or of its plug-in group) in the DSP's tree; 0 for an unknown type.
    virtual int32_t CountProcsOfType(int32_t ProcessType) = 0;

protected:
    ~IDSP() = default;
};

// The mix-in of objects that carry DSPs (the I/O units): how many, and the limits of each.
class TDSPModule {
public:
    explicit TDSPModule(Bo_ns::IBlockObject* Owner) noexcept : FOwner(Owner) {}
    virtual ~TDSPModule() = default;
    TDSPModule(const TDSPModule&) = delete;
    TDSPModule& operator=(const TDSPModule&) = delete;

    // The object ID of the project object the module belongs to; 0 when it belongs to none.
    virtual uint32_t GetModuleID();
    virtual uint32_t GetModuleBlockID() { return 0; }
    virtual int32_t GetDSPCount() { return 0; }
    // Fills the DSP's limits and hands them to it.
    virtual void GetDSPLimits(IDSP* DSP) {}
    // What the modules of one device share while the limits of all their DSPs are asked in one go
    // (the unit network, for example): made by the first module that needs it, handed to the next.
    class TLimitsRun {
    public:
        virtual ~TLimitsRun() = default;
    };
    // GetDSPLimits within such a run, with the same answers; the device must not change meanwhile.
    virtual void GetDSPLimitsInRun(IDSP* DSP, std::unique_ptr<TLimitsRun>& Run) { GetDSPLimits(DSP); }

private:
    Bo_ns::IBlockObject* FOwner;
};

// ---- DSP frame, combined logics, channel snapshot types and positions

// The clock, sync and power settings of a device's DSP frame.
class IDSPFrame {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IBlockObject* AsTreeObject() = 0;
    // Appends one entry (id = the constant's value, name = the item's name) per item of the kind that
    // the units in the controller's domain offer and whose name is a device constant; false when the
    // device has no controller or its domain no units.
    virtual bool ListSyncSources(int32_t Kind, Bo_ns::TObjectsList& List) = 0;

protected:
    ~IDSPFrame() = default;
};

// A named, numbered logic element of a virtual mixer.
class ICombinedLogic {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~ICombinedLogic() = default;
};

// A project-wide class of channel snapshots with an id in the scheme "Ch Snapshot type".
class ISnapshotType {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual const IPXObject* AsPXObjectConst() const = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~ISnapshotType() = default;
};

// The set-up numbers (0-255) in which a device may store snapshots of one type; its ID is the type's.
class ISnapshotPosition {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual void AllowAll() = 0;
    virtual bool IsSetupAllowed(uint8_t Number) = 0;
    virtual bool HasAnyAllowed() = 0;
    // True when the set changed.
    virtual bool SetSetupAllowed(uint8_t Number, bool Allow) = 0;

protected:
    ~ISnapshotPosition() = default;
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
    // ---- the numbers of the section's own signals
    // The number (from 1) of the address in the section's range of the kind (0 MIDI, 1 VCA fader, 2
    // master PGM, 3 master AUX); 0 when the range does not hold it.
    virtual int32_t GetSignalNumber(uint32_t Addr, uint32_t Kind) { return 0; }

protected:
    ~IAudio() = default;
};

} // namespace Pxd_ns

// ---- the chains, pools, switchable inserts and limit overrides of a device

namespace Pxd_ns {

// One DSP function of a fixed processing chain: its type and its parameter words.
class IFixedProcFct {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The parameter words (unsigned 32-bit values).
    virtual Bo_ns::IBVBaseVector* GetParams() = 0;

protected:
    ~IFixedProcFct() = default;
};

// A device's input pool: a label and an item id that fader channels name.
class IInputPool {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~IInputPool() = default;
};

// A device's switchable insert: one source and one provided signal.
class ISwitchInsert {
public:
    virtual ISignalProvidingObject* AsSignalProvider() = 0;
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~ISwitchInsert() = default;
};

// A super output function: the number of its inputs (as the DSP fitting reads it), its signal, its
// inputs and its right-channel twin.
class ISuperOutputFct {
public:
    virtual uint32_t GetSOFInputCount() = 0;
    virtual ISignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The input list (elements are inputs, each a list of sources); null where there is none.
    virtual Bo_ns::IBOBaseVector* GetInputs() { return nullptr; }
    // Makes this one the right-channel twin of the other.
    virtual void TakeRFromL(ISuperOutputFct* Other) {}

protected:
    ~ISuperOutputFct() = default;
};

// A device's replacement of one named constant.
class IOverrideValue {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IOverrideValue() = default;
};

} // namespace Pxd_ns
