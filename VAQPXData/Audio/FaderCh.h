// TFaderCh: a fader channel, one input strip of a device's mixing console, with its sources, options, clean-feed
// and multichannel rules, the logic and pot addresses it offers, its mixer membership and its editor column texts.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TLogicProviderID;
class TPotProviderID;
class IAudio;
class IBaseDevice;

// The channel owns a block of four logic addresses (base + 0 fader start, + 1 PFL, + 2 fader function, + 3
// fader function 2) and one pot address of its device. Its options live in the bytes "Options.Value",
// "Options2.Value", "LogicFcts.Value" and the word "AMXOptions.Value", each bit a property of its own. The
// multichannel sources (child id 2, "MCSource") hold nothing or six sources, each also the dynamic
// property "MCSOURCE_<n>" of the group "MC_SOURCES".
class TFaderCh : public TPXXMLObject,
                 public IVirtualMixerVirtualChild,
                 public IFaderCh,
                 public Bo_ns::IItemIDProviding,
                 public ILogicIDProviding,
                 public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFaderCh";
    static constexpr uint32_t MCSourcesChildID = 2;
    static constexpr uint32_t MCSourceCount = 6;
    static constexpr uint8_t NoMixer = 255;
    // The kinds of the four logic sources and of the channel pot.
    static constexpr uint8_t FaderStartKind = 3;
    static constexpr uint8_t PFLKind = 5;
    static constexpr uint8_t FaderFctKind = 4;
    static constexpr uint8_t FaderFct2Kind = 23;
    static constexpr uint8_t ChannelPotKind = 3;
    // The bits of "Options.Value".
    static constexpr uint8_t OptAutoOn = 0x01;
    static constexpr uint8_t OptPagebreak = 0x02;
    static constexpr uint8_t OptMultiChannel = 0x04;
    static constexpr uint8_t OptCleanFeed = 0x08;
    static constexpr uint8_t OptStereo = 0x10;
    static constexpr uint8_t OptAutoOff = 0x40;
    static constexpr uint8_t OptHasAltSource = 0x80;

    explicit TFaderCh(Bo_ns::IBlockObject* Parent);
    ~TFaderCh() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" in the stored order, then "&MCSources" unless the filter streams values only; a read sets
    // the sub-channel filter of the source by "Stereo" and keeps at most six multichannel sources.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    bool SetID(uint32_t ID, int Mode) override;
    UnicodeString GetTypeTag() override { return u"CH"; }
    uint32_t GetEditFlags() override { return 1; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The channel's rule for the sources it accepts; it does not compare devices.
    bool CanReferenceAudio(IAudioID* Value, IAudioID* ID, const TAudioIDContext& Context) override;
    // Set-up of a channel just added to its list, and what it gives back before its list deletes it.
    void AfterAdd() override;
    void BeforeDelete() override;

    // ---- mixer membership
    // Joins the mixer with the number (255: none), keeping one snapshot channel of the device for it.
    bool SetMixer(uint8_t Number);
    // Scopes "RoutingRule", "CombinedLogic" and "AMXGroup" to the channel's mixer (none without).
    void BindMixerRefs();
    uint8_t GetMixerNumber() const noexcept { return FMixer; }

    // ---- clean feed and multichannel
    void AttachCleanFeedBus();
    void ReleaseCleanFeedBus();
    void UnassignCleanFeedBus();
    void UpdateCleanFeedLabel();
    // The device's clean-feed bus whose "CFSource" names this channel, or null.
    ICleanFeedBus* FindCleanFeedBus();
    void ResizeMCSources(bool On);
    void RegisterMCSourceProps();
    // The derived state bits shown by the editors.
    uint32_t GetSpecialInfo();
    // Logic ids of the project that name the channel's four sources or its pot address go.
    void ClearProvidedReferences();

    // ---- IVirtualMixerVirtualChild
    uint8_t GetMixerID() override { return FMixer; }
    bool SetMixerID(uint8_t Number) override { return SetMixer(Number); }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- IFaderCh
    uint8_t GetFaderMixerNumber() override { return FMixer; }
    Bo_ns::IItemIDProvider* GetFaderChItemIDProvider() override { return GetItemIDProvider(); }
    IFader* FindFaderOfChannel(uint32_t& Layer) override;
    UnicodeString GetFaderChName() override { return GetOwnLabel().GetText(); }
    IPXObject* GetFaderChPXObject() override { return this; }
    IAudioID* GetFaderChSource() override { return FSource.IsSet() ? &FSource : nullptr; }
    IPXObject* AsPXObject() override { return this; }
    IPXObject* AsPXObject2() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    IFader* FindFader(uint32_t& Layer) override { return FindFaderOfChannel(Layer); }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
    bool SetCleanFeed(bool On, bool Delete) override;
    Bo_ns::IBVBaseVector* GetMCSources() override { return FMCSources; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    bool CheckLayerRefs() override;
    bool CanDelete() override;
    UnicodeString GetColumnText(uint32_t Kind) override;

    // ---- provided ids: with the allocating selector the base block whatever the index; else 0 fader
    // start, 1 PFL, 2 fader function, 3 fader function 2
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return Selector != 0 ? 1 : 4; }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t Index, uint32_t) override;

    // ---- members the editors and tests reach
    TAudioID& GetSource() noexcept { return FSource; }
    TAudioID& GetRemoteSource() noexcept { return FRemoteSource; }
    Bo_ns::TBVIVector<TAudioID>& MCSources() noexcept { return *FMCSources; }
    TLogicProviderID& GetBaseProvider() noexcept { return *FBase; }
    TLogicProviderID& GetFaderStartProvider() noexcept { return *FFaderStart; }
    TLogicProviderID& GetPFLProvider() noexcept { return *FPFL; }
    TLogicProviderID& GetFaderFctProvider() noexcept { return *FFaderFct; }
    TLogicProviderID& GetFaderFct2Provider() noexcept { return *FFaderFct2; }
    TPotProviderID& GetChannelPotProvider() noexcept { return *FPot; }
    uint32_t GetDefaultOnStart() const noexcept { return FDefaultOnStart; }
    uint8_t GetOptions() const noexcept { return FOptions; }
    uint8_t GetOptions2() const noexcept { return FOptions2; }
    uint8_t GetLogicFcts() const noexcept { return FLogicFcts; }
    uint32_t GetAMXOptions() const noexcept { return FAMXOptions; }
    bool IsStereo() const noexcept { return (FOptions & OptStereo) != 0; }
    bool IsCleanFeed() const noexcept { return (FOptions & OptCleanFeed) != 0; }
    bool IsMultiChannel() const noexcept { return (FOptions & OptMultiChannel) != 0; }

    // The logic id of the device logic container's provider at the index (3 "Device Running", 29 the
    // channel-off source); 0 without a logic container.
    static uint32_t DeviceLogicID(IBaseDevice* Device, uint32_t Index);

private:
    using TData = Bo_ns::TVAQPropertyData;
    void DeclareProperties();
    bool GetChannelPotBase(TData& Out);
    // The pot whose pot id names the channel pot takes "Pot. " and the label, unless its user named it.
    void LabelChannelPot();
    IAudio* GetAudio();
    bool DeviceFlag(const char16_t* Name);
    int32_t CleanFeedRoom(IVirtualMixer* Mixer, bool PerChannel);
    void AlignPoolFaders(IVirtualMixer* Mixer);
    void SetSourceFilter();
    bool PassesIOTest(bool Wide, uint8_t* DeviceNumber);

    // ---- property callbacks
    void OnLabelChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnDefaultViewChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnPoolChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeMultiChannelChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeGainChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnMultiChannelChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeCleanFeedChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnCleanFeedChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnStereoChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeHasAltSourceChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnHasAltSourceChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeSourceChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnSourceChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeAltSourceChange(Bo_ns::IVAQProperty*, const TData&, const TData&, int32_t) {}
    bool GetOnStartChecked(TData& Out);
    bool SetOnStartChecked(const TData& In);
    bool GetOnStartCheckable(TData& Out);
    bool GetVAQMode(TData& Out);
    bool GetSpecialInfoValue(TData& Out);
    bool GetMuteLogicBit(TData& Out, const Bo_ns::TVAQVarParam& Params);
    bool SetMuteLogicBit(const TData& In, const Bo_ns::TVAQVarParam& Params);

    uint8_t FMixer = NoMixer;
    std::optional<Bo_ns::TItemIDProvider> FItemID;
    std::unique_ptr<TLogicProviderID> FBase;
    std::unique_ptr<TLogicProviderID> FFaderStart;
    std::unique_ptr<TLogicProviderID> FPFL;
    std::unique_ptr<TLogicProviderID> FFaderFct;
    std::unique_ptr<TLogicProviderID> FFaderFct2;
    std::unique_ptr<TPotProviderID> FPot;
    // The logic id that "OnStartChecked" writes: the device's "Device Running" (empty without logic).
    uint32_t FDefaultOnStart = 0;
    TAudioID FSource;
    TAudioID FRemoteSource;
    TAudioID FMonitorLeft;
    TAudioID FMonitorRight;
    TLogicID FLampSource;
    TLogicID FReadySignal;
    TLogicID FMuteCondition;
    TLogicID FChannelOn;
    TLogicID FChannelOff;
    TLogicID FVoiceOn;
    TLogicID FVoiceOff;
    TLogicID FPreAmpControl;
    TLogicID FOnStart;
    TLogicID FLampSource2;
    TLogicID FLampSource1_2;
    TLogicID FLampSource2_2;
    Bo_ns::TBVIVector<TAudioID>* FMCSources; // owned child
    // The "ONOFF" type, of which every flag property takes its own copy.
    std::unique_ptr<Bo_ns::ttyp> FOnOff;
    uint8_t FLogicFcts = 0;
    uint8_t FFaderStartValue = 0;
    uint8_t FGlobalResourceID = 0;
    uint8_t FOptions = 0;
    uint8_t FOptions2 = 0;
    int8_t FDefaultAnalogGain = 0;
    uint32_t FAMXOptions = 0;
};

// The text of one column of the channel editors for a fader channel (empty for another object).
UnicodeString FaderChColumnText(uint32_t Column, Bo_ns::IVAQClass* Object);

} // namespace Pxd_ns
