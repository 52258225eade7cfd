// TSumBus and TCleanFeedBus: a mixer's programme, aux and PFL buses, and its clean-feed (mix-minus) buses with the
// logic and pot addresses a clean feed owns.
#pragma once

#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Pxd_ns {

class TLogicProviderID;
class TPotProviderID;

// The bus types and what the program's own table gives for them.
namespace BusTypes {
inline constexpr int32_t Program = 0;
inline constexpr int32_t Aux = 1;
inline constexpr int32_t PFL = 2;
inline constexpr int32_t CleanFeed = 3;
// A bus in neither of its device's bus lists.
inline constexpr int32_t Unplaced = 99;
// "Program", "Aux", "PFL", "Clean Feed"; empty for any other type.
UnicodeString Name(int32_t Type);
// The audio kind code of the type's signal: 2, 3, 1, 8; 0 for any other type.
uint32_t KindCode(int32_t Type);
// The device constant that limits the type's count ("RESOURCE.MAX_BUSES" for any other type).
const char16_t* LimitName(int32_t Type);
} // namespace BusTypes

// A bus lives in its device's list "PgmBus" (types 0-2) or "CleanFeed"; elsewhere its type is 99. Its
// mixer is "MixerID" (the membership byte). "Values" holds its properties in the stored order, then
// follow its one audio-id provider ("&APIDs", id 128). The guards: "CFOutGainOff", "CFSource" and
// "SelectorList" only on a clean feed; formats above 2 never, 2 not on a clean feed.
class TSumBus : public TPXXMLObject, public TVirtualMixerVirtualChild, public TSignalProvidingObject, public ISumBus {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSumBus";
    static constexpr const char16_t* XMLClassKey = u"TSumBus";
    static constexpr uint8_t OptLimiterOn = 0x40;
    static constexpr uint8_t OptCFOutGainOff = 0x20;
    static constexpr uint8_t OptNoFollowOnOff = 0x10;
    static constexpr uint32_t SourceLabelMax = 127;

    explicit TSumBus(Bo_ns::IBlockObject* Parent);
    ~TSumBus() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    // The display text of "BusType" as it was last taken.
    UnicodeString GetTypeTag() override { return FTypeTag; }
    UnicodeString GetDisplayName() override { return GetBusDisplayName(nullptr); }
    // The name shown for the bus, or for one of its "Talk" logic ids (Asked) with the condition's name.
    UnicodeString GetBusDisplayName(ILogicID* Asked);
    // From another bus: label, format, number, type, list, master pot, talk conditions, options,
    // threshold and release; never the mixer, the clean-feed source or the signal type.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The list's insert and delete hooks.
    void AfterAdd() override;
    void BeforeDelete() override;

    virtual void AttachBusResources() {}
    virtual void ReleaseBusResources();
    // The position in the device's list that holds the bus; -1 in none.
    virtual int32_t GetBusIndex();
    // The one provider: made from {kind, format 1, 8 channels} with "BusFormat" and the type's kind,
    // or an existing one given the type's kind.
    virtual void UpdateAudioIDProvider();

    // ---- membership
    bool SetMixerID(uint8_t Number) override;

    // ---- ISumBus
    int32_t GetBusType() override;
    IVirtualMixer* GetBusMixer() override { return GetVirtualMixer(); }
    UnicodeString GetBusName() override { return GetDisplayName(); }
    int32_t GetBusFormat() override;
    IPXObject* GetBusPXObject() override { return this; }
    uint8_t GetBusMixerNumber() override { return GetMixerID(); }
    uint8_t GetBusNumber() override;
    Bo_ns::IItemID* GetBusNumberID() override;
    IPXObject* AsPXObject() override { return this; }
    IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    UnicodeString GetSourceLabel() override;
    UnicodeString GetBusText() override;
    bool SetBusType(int32_t Type) override;
    int32_t GetMaxBusCount() override;
    bool SetBusFormat(int32_t Format) override;
    void UpdateAudioIDProviders() override { UpdateAudioIDProvider(); }

    uint8_t GetOptions() const noexcept { return FOptions; }
    TLogicID& GetTalk(uint32_t Index) noexcept { return FTalk[Index]; }

protected:
    using TData = Bo_ns::TVAQPropertyData;
    // Sets the property to the item the project holds for the number under the data type; false
    // when it holds none or the write was refused.
    bool SetListValue(std::u16string_view Property, const char16_t* TypeName, uint32_t Number);
    // The number a property holds (an item's id or a plain number).
    uint32_t PropertyNumber(std::u16string_view Name);
    // The fader channel "CFSource" names, or null.
    IFaderCh* GetSourceChannel();
    // "WizType" of the device: -1 without device or property.
    int32_t DeviceWizType();
    void StreamProperty(Bo_ns::TBlockFilter* Filter, std::u16string_view Name);
    uint8_t& OptionsByte() noexcept { return FOptions; }
    // The list of the device that holds the bus: 1 the sum buses, 2 the clean feeds, 0 none.
    int32_t PlacedList(Bo_ns::IBOBaseVector** List = nullptr);

private:
    void DeclareProperties();
    bool ReadSourceLabel(TData& Out);
    void GuardCleanFeedOnly(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeSourceChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnSourceChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void BeforeFormatChange(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnFormatChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);
    void OnTypeChanged(Bo_ns::IVAQProperty*, const TData& Old, const TData& New, int32_t Event);

    std::array<TLogicID, 4> FTalk;
    UnicodeString FTypeTag;
    // The channel "CFSource" named before the write under way; whether the source rule runs.
    IFaderCh* FPreviousSource = nullptr;
    bool FInSourceChange = false;
    uint8_t FOptions = 0;
};

// A clean feed lives in its device's list "CleanFeed" and is always of type 3. It owns a block of
// four logic addresses (base + 0 prepare, + 1 talk, + 2 off, + 3 output select) and one pot address,
// allocated when it is made; "Values" carries the block's base and the pot's, never "BusNumber",
// "BusType" or the four addresses of the block.
class TCleanFeedBus : public TSumBus, public ICleanFeedBus, public ILogicIDProviding, public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCleanFeedBus";
    static constexpr uint8_t BaseKind = 14;
    static constexpr uint8_t PrepareKind = 14;
    static constexpr uint8_t TalkKind = 15;
    static constexpr uint8_t OffKind = 16;
    static constexpr uint8_t OutputSelKind = 17;
    static constexpr uint8_t PotKind = 4;

    explicit TCleanFeedBus(Bo_ns::IBlockObject* Parent);
    ~TCleanFeedBus() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    // Type 3 and the device's pot of the pot address, labelled with the display name.
    void AttachBusResources() override;
    // The pot goes, the logic ids of the block are told, the pot ids of the address are cleared;
    // only what was allocated is given back.
    void ReleaseBusResources() override;

    // ---- ICleanFeedBus
    IPXObject* GetCleanFeedPXObject() override { return this; }
    bool IsCFSourceOf(Bo_ns::IItemIDProvider* Provider) override;
    bool IsCFSourceEmpty() override;
    void SetCFSource(Bo_ns::IItemIDProvider* Provider) override;
    void SetCleanFeedBusType(int32_t Type) override;
    void SetCleanFeedStereo(bool Stereo) override { SetBusFormat(Stereo ? 1 : 0); }
    void SetCleanFeedLabel(const UnicodeString& Label) override { SetLabel(Label); }
    IPXObject* AsPXObject() override { return this; }
    ISumBus* AsSumBus() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }

    // ---- provided ids: with the selector the base block alone; else 0 prepare, 1 talk, 2 off, 3 output select
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return Selector != 0 ? 1 : 4; }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t Index, uint32_t) override;

    TLogicProviderID& GetBaseProvider() noexcept { return *FBase; }
    TPotProviderID& GetPotProviderID() noexcept { return *FPot; }
    // Whether the block of four logic addresses and the pot address were allocated.
    bool HasLogicBlock();
    bool HasPotAddress();

private:
    std::unique_ptr<TLogicProviderID> FBase;
    std::unique_ptr<TLogicProviderID> FPrepare;
    std::unique_ptr<TLogicProviderID> FTalkProvider;
    std::unique_ptr<TLogicProviderID> FOff;
    std::unique_ptr<TLogicProviderID> FOutputSel;
    std::unique_ptr<TPotProviderID> FPot;
};

} // namespace Pxd_ns
