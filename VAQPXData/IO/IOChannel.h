// TIOChannel: one audio channel of an I/O unit (mono, stereo or 5.1): its settings in the words Data and Data2, its
// audio-id providers, and the answers from its hardware channel and signal records.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Hwinfo_ns {
class IHWInfo;
}

namespace Pxd_ns {

class TAudioIDCreationInfo;
class TAudioIDProvider;
class TAudioIDProviders;
class TChannelSettings;
class TIOUnit;

class TIOChannel : public TPXObject, public ISignalProvidingObject, public IPXChannel, public ITBChannel {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOChannel";
    // The list id of the channel's audio-id providers and the filter flag that leaves them out.
    static constexpr uint32_t ProvidersListID = 128;
    static constexpr uint32_t NoChildrenFlag = 0x800;
    // The "IOType" codes of a channel that sends an AES67 stream and of one that receives one.
    static constexpr int32_t StreamSenderIOType = '%';
    static constexpr int32_t StreamReceiverIOType = '$';
    static constexpr uint16_t LabelLimit = 100;
    // Bits of Data.
    static constexpr uint16_t FixedChBit = 0x0008;
    static constexpr uint16_t SRCBit = 0x0020;

    explicit TIOChannel(Bo_ns::IBlockObject* Parent);
    ~TIOChannel() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "ObjectLabel", "Data", "Data2" and, unless the filter carries 0x800, "&APIDs".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // "OUT" for an output, "IN" for an input, empty without provider.
    UnicodeString GetTypeTag() override;
    // The label; with the unit, the unit's long name, a full stop and the label.
    UnicodeString GetName(bool WithUnit);
    UnicodeString GetName() override { return GetName(false); }
    // As GetName with the hardware label in place of the label.
    UnicodeString GetLabelText(bool WithUnit);
    UnicodeString GetLabelText() override { return GetLabelText(false); }
    UnicodeString GetDisplayName() override { return GetLabel(); }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // Drops the cached hardware records.
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    // The unit's provider of the id's direction: the range the channel's own providers lie in.
    IAudioIDProvider* GetAudioIDProvider(IAudioID* ID) override;

    // ---- ISignalProvidingObject
    uint32_t GetAudioIDProviderCount() override;
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override;
    TAudioIDProviders* GetProviders() noexcept { return FProviders; }
    TAudioIDProvider* GetFirstProvider();

    // ---- audio ids
    // The audio format of the first provider: 0 mono, 1 stereo, 2 surround 5.1 (0 without provider).
    uint32_t GetAudioFormat();
    // 1, 2 or 6 by the format; a format outside 0..2 counts as one sub-channel.
    static uint32_t SubChannelsOfFormat(uint32_t Format) noexcept;
    uint32_t GetSubChannelCount() { return SubChannelsOfFormat(GetAudioFormat()); }
    bool HasProvider() { return GetFirstProvider() != nullptr; }
    // Whether the first audio id is an output.
    bool IsOutputChannel();
    // The first audio id's number (15 bits) with the output bit 15; 0 without provider.
    uint32_t GetFirstAudioNumber();
    // The first provider's audio id of the sub-channel, or null.
    IAudioID* GetAudioID(uint32_t Sub);
    // The first id's number plus Sub modulo the sub-channel count.
    uint32_t GetSubChannelAudioID(uint32_t Sub);

    // ---- hardware records (cached; a miss is not cached)
    Hwinfo_ns::IHWInfo* GetSignalInfo();
    Hwinfo_ns::IHWInfo* GetChannelInfo(bool Second);
    bool IsHidden();
    bool IsCoveredByUnit();
    // The unit's provider that covers the channel's first provider, or null.
    IAudioIDProvider* GetCoveringUnitProvider();

    // ---- IPXChannel
    int32_t GetIOType() override;
    UnicodeString GetHWLabelText() override;
    uint32_t GetAssoc();
    uint32_t GetChannelAssoc() override { return GetAssoc(); }
    uint32_t GetChGroup();
    UnicodeString GetPortLabel();

    // ---- settings
    uint16_t GetData() const noexcept { return FData; }
    uint16_t GetData2() const noexcept { return FData2; }
    // Takes from the record exactly the properties the database lists under "IOCh_InitPropsByHWCh".
    void IOCh_InitPropsByHWCh(Hwinfo_ns::IHWInfo* Record);
    // Takes every property value of the other channel.
    void TakeOverProperties(TIOChannel* Other);
    // The label change with its undo step and the renaming of what shows the old label; false when
    // the label checks refused it.
    bool SetLabel(const UnicodeString& Text, bool Propagate);
    using TPXObject::SetLabel;
    // Makes the other channel stereo or mono like this one (when this one's base is even), then
    // gives it label, Headroom, Dither and AES; true when something changed. The label is set
    // without telling the device links, and a copy started from within a copy does nothing.
    bool CopySettingsTo(TIOChannel* Other);
    bool SaveSettings(TChannelSettings* Settings);
    bool LoadSettings(TChannelSettings* Settings);
    // The unit whose channel list holds the channel, or null.
    TIOUnit* GetOwnerUnit();

    // ---- the records the device's audio section keeps for the channel (IOChannelRecords.cpp)
    // The device's audio section, or null.
    IAudio* GetDeviceAudio();
    // The key is Base + Sub, or the sub-channel's audio id when Base is -1. Routings answer only for
    // outputs, stream configurations only for inputs.
    IOutputRouting* GetOutputRouting(uint32_t Sub, int32_t Base = -1);
    IAES67StreamConfig* GetAES67StreamConfig(uint32_t Sub, int32_t Base = -1);
    // Whether any sub-channel has an output routing.
    bool HasOutputRouting();
    // Re-keys the routings of the sub-channels from From + i to To + i.
    void MoveOutputRoutings(uint32_t From, uint32_t To);
    // Creates, changes or (with an unset source) deletes the routing of the sub-channel.
    bool SetSubChannelSource(IAudioID* Source, uint32_t Sub);
    // The source of the sub-channel's routing, or null.
    IAudioID* GetSubChannelSource(uint32_t Sub);
    // Sets or clears the bit on every routing; true when one changed.
    bool SetMuteLogic(uint32_t Bit, bool On);
    // The mask of the first routing; whether its source is set.
    uint32_t GetMuteLogics(bool& SourceSet);
    // The mute logics of the first routing (its mask); 0 without routing.
    uint32_t HasMuteLogic() override {
        bool SourceSet = false;
        return GetMuteLogics(SourceSet);
    }
    // What feeds the channel as text.
    UnicodeString GetSourceText();
    // The "Source" text of sub-channel 0's stream configuration; writing creates, changes or deletes it.
    UnicodeString GetDefaultSubscr();
    void SetDefaultSubscr(const UnicodeString& Text);
    // Runs when the unit deletes the channel: tells the project, deletes the channel's routings and
    // stream configuration, and releases its providers.
    virtual void RemoveChannelRecords();
    // Renames the fader channels and selector entries that show the old label.
    void PropagateLabel(const UnicodeString& OldLabel, const UnicodeString& NewLabel, bool FaderChannels);
    // The device link at the channel's first audio id, and the channel at its other end; null without.
    IDeviceLink* GetDeviceLink();
    TIOChannel* ResolveDeviceLink();

    // ---- ITBChannel
    ISignalProvidingObject* GetChannelSignals() override { return this; }
    IPXObject* GetChannelPXObject() override { return this; }
    // The id of the routing of the sub-channel; 0 without one.
    uint32_t GetOutputRoutingID(uint32_t Index) override;

    // (Re)initialises the first provider from the description as a range of the unit's provider.
    TAudioIDProvider* InitChannelProvider(IAudioIDProvider* UnitProvider, TAudioIDCreationInfo& Info, uint32_t Number);

private:
    void DeclareProperties();
    bool GetLabelValue(Bo_ns::TVAQPropertyData& Value);
    bool SetLabelValue(const Bo_ns::TVAQPropertyData& Value);
    void LabelBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                           const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void LabelAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                          const Bo_ns::TVAQPropertyData& New, int32_t Event);
    bool GetPortLabelValue(Bo_ns::TVAQPropertyData& Value);
    bool GetFormatValue(Bo_ns::TVAQPropertyData& Value);
    bool GetHWLabelValue(Bo_ns::TVAQPropertyData& Value);
    bool GetSourceValue(Bo_ns::TVAQPropertyData& Value);
    bool GetIOTypeValue(Bo_ns::TVAQPropertyData& Value);
    bool GetAssocValue(Bo_ns::TVAQPropertyData& Value);
    bool GetChGroupValue(Bo_ns::TVAQPropertyData& Value);
    bool GetAudioFormatValue(Bo_ns::TVAQPropertyData& Value);
    bool GetDefaultSubscrValue(Bo_ns::TVAQPropertyData& Value);
    bool SetDefaultSubscrValue(const Bo_ns::TVAQPropertyData& Value);
    // A numeric property of the channel record of sub-channel 0; 0 without record.
    uint32_t ChannelRecordValue(const char16_t* Name);
    // Whether another '%' channel of the same list already has the label.
    bool IsStreamLabelTaken(const UnicodeString& Text);
    void RecordUndo(Bo_ns::IBlockObject* Object, const char16_t* Caption);

    uint16_t FData = 0;
    uint16_t FData2 = 0;
    TAudioIDProviders* FProviders = nullptr; // owned
    std::atomic<Hwinfo_ns::IHWInfo*> FChannelInfo{nullptr};
    std::atomic<Hwinfo_ns::IHWInfo*> FChannelInfo2{nullptr};
    std::atomic<Hwinfo_ns::IHWInfo*> FSignalInfo{nullptr};
    // Set by the label check when it put the old label back.
    bool FLabelRefused = false;
    // While the unit places the first provider: the unit's range it lies in.
    IAudioIDProvider* FPlacingParent = nullptr;
};

// The application's mode (0 normal; hidden channels show above 0): by default the process's application
// object answers, 0 without one. A reader may be set in its place (null restores the default).
using TIOAppModeReader = std::function<uint32_t()>;
uint32_t GetIOAppMode();
void SetIOAppModeReader(TIOAppModeReader Reader);

// While it lives (on its thread), the channels of the unit look up the part's signal and channel records once for
// all of them instead of once per channel; a unit reading its children opens one. Scopes nest.
class TChannelRecordScope {
public:
    explicit TChannelRecordScope(TIOUnit* Unit);
    ~TChannelRecordScope();
    TChannelRecordScope(const TChannelRecordScope&) = delete;
    TChannelRecordScope& operator=(const TChannelRecordScope&) = delete;
    // The listings (defined with the channel's look-ups).
    struct TState;

private:
    TState* FState;
};

} // namespace Pxd_ns
