// TVirtualMixer: one mixing desk of a device with its options, talk, dim, PFL and snapshot settings, its own lists, its
// logic ids and item id, and its redirector views of the device's consoles, faders, fader channels and buses.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Pxd_ns {

class TDSPPluginVec;
class TLogicProviderID;
class TKeyCarrierCollector;

// A mixer lives in its device's list "VMixer"; its block ID there is its mixer number. It owns none of the device's
// objects that belong to it: they carry its number, and its redirectors show the device's lists filtered to them.
// The redirectors and the key-carrier collection are never streamed.
class TVirtualMixer : public TPXXMLObject,
                      public Bo_ns::TTreeObject,
                      public IVirtualMixer,
                      public Bo_ns::IItemIDProviding,
                      public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TVirtualMixer";
    static constexpr const char16_t* XMLClassKey = u"TVirtualMixer";
    static constexpr uint32_t InitialID = 255;
    static constexpr uint16_t MixerBlockFlags = 2;
    // Child IDs.
    static constexpr uint32_t TimersID = 2;
    static constexpr uint32_t SnapshotOptionsID = 14;
    static constexpr uint32_t ChannelDefaultsID = 15;
    static constexpr uint32_t SnapshotLogicsID = 16;
    static constexpr uint32_t PGMRulesID = 17;
    static constexpr uint32_t UserRestrictionsID = 18;
    static constexpr uint32_t CombinedLogicsID = 19;
    static constexpr uint32_t AudioRedirID = 20;
    static constexpr uint32_t ConsoleRedirID = 21;
    static constexpr uint32_t FaderChRedirID = 22;
    static constexpr uint32_t FaderRedirID = 23;
    static constexpr uint32_t SumBusRedirID = 24;
    static constexpr uint32_t CleanFeedRedirID = 25;
    static constexpr uint32_t AutomixGroupsID = 26;
    // The mixer's logic block: kind 10 ("MixerFct"), 30 addresses, 18 of them with a sub-provider.
    static constexpr uint8_t MixerFctKind = 10;
    static constexpr uint16_t LogicBlockSize = 30;
    static constexpr uint32_t SubProviderCount = 18;
    static constexpr uint16_t InitialFaderOptions = 0x0400;

    explicit TVirtualMixer(Bo_ns::IBlockObject* Parent);
    ~TVirtualMixer() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" (label, talk, option words and the stored properties), then the eight named children unless the
    // filter streams values only; reading upgrades older channel defaults. The redirectors and the collection are
    // never written.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Mixer"; }
    // "(Mixer <ID>)": the mixer number itself, whatever its list's flags.
    UnicodeString GetDefaultLabel() override;
    // "TalkSource1, TalkSource2, TalkSource3, TalkSource4, ExtendChOn, AuthLogic1, AuthLogic2".
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The label; with the device "<device name>.<label>".
    UnicodeString GetName(bool WithDevice);
    using TPXObject::GetName;
    // "Mixing Functions.Talk Source <n>" for the property of "TalkSource<n>" (1-4), else the label.
    UnicodeString GetDisplayName(Bo_ns::IVAQProperty* Property);
    using TPXObject::GetDisplayName;

    // ---- ITreeObject: a console device shows the consoles, fader channels, faders and the key-carrier collection;
    // other devices two empty places, the fader channels, faders and the collection
    uint32_t GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;

    // ---- IItemIDProviding: the item id of the scheme "Mixer"
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- ILogicIDProviding: Selector not 0 is the base alone; else the sub-provider of the offset
    uint32_t GetLogicProviderCount(uint32_t Selector) override;
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;

    // ---- IVirtualMixer: the data model
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    // The redirector that shows the device list (the list of consoles, fader channels, faders, sum buses or clean
    // feeds), or null.
    Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject* Container) override;
    // Units are shown under the mixer itself.
    Bo_ns::IBlockObject* GetUnitNode() override { return nullptr; }
    Bo_ns::IBlockObject* AsMixerBlockObject() override { return this; }
    ILogicProviderID* GetFirstLogicProvider() override;
    // The element of the combined-logic list with the block ID Number (0-3), or null.
    IPXObject* GetCombinedLogic(uint32_t Number) override;
    IKeyCarrier* GetMixerKeyCarrier() override;
    uint32_t GetConsoleCount() override;
    IConsoleNet* GetConsole(uint32_t Index) override;
    UnicodeString GetMixerName() override { return GetLabel(); }
    // The number of the mixer's fader channels with "MultiChannel" set.
    int32_t GetMultiChCount() override;
    bool IsAutomixOn() override;
    uint32_t GetFaderChCount() override;
    IFaderCh* GetFaderChAt(uint32_t Index) override;
    // "InvertFader", "ZerodBTop" and "FaderSpeed" (names without regard to case); false for any other name.
    bool GetMixerFaderSetting(std::u16string_view Name, uint8_t& Value) override;
    bool SetMixerFaderSetting(std::u16string_view Name, uint8_t Value) override;
    uint32_t GetDefaultFaderViewType() override;
    void SetDefaultFaderViewType(uint32_t ViewTypeItemID) override;
    Bo_ns::IItemIDProvider* GetMixerItemIDProvider() override { return GetItemIDProvider(); }
    // Special: the base; else the sub-provider of the offset (0-17), null beyond.
    ILogicProviderID* GetMixerLogicProvider(uint32_t Index, bool Special) override;
    Bo_ns::IBOBaseVector* GetChannelDefaults() override;
    void ListMixerFaders(std::vector<IFader*>& Faders) override;
    void ListMixerSumBuses(std::vector<ISumBus*>& Buses) override;
    void ListMixerCleanFeeds(std::vector<ISumBus*>& Buses) override;
    Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
    IPXObject* GetPXObject() override { return this; }
    ILogicIDProviding* GetLogicIDProviding() override { return this; }
    IPXRedirector* GetConsoleRedirector() override { return FConsoles.get(); }
    IPXRedirector* GetFaderRedirector() override { return FFaders.get(); }
    IPXRedirector* GetFaderChannelRedirector() override { return FFaderChs.get(); }
    IPXRedirector* GetSumBusRedirector() override { return FSumBuses.get(); }
    IPXRedirector* GetCleanFeedRedirector() override { return FCleanFeeds.get(); }
    Bo_ns::IBOBaseVector* GetPGMRoutingRules() override { return &FPGMRules; }
    Bo_ns::IBOBaseVector* GetCombinedLogics() override { return &FCombinedLogics; }
    Bo_ns::IBOBaseVector* GetSnapshotLogics() override { return &FSnapshotLogics; }
    Bo_ns::IBOBaseVector* GetTimers() override { return &FTimers; }
    Bo_ns::IBOBaseVector* GetAutomixGroups() override { return &FAutomixGroups; }

    // ---- IVirtualMixer: what the bus, fader and stream parts of the mixer answer once they are built; until then
    // none or 0, with one log line
    bool AdmitsCleanFeedSource(IPXObject* FaderChannel) override;
    // How many of Wanted clean feeds fit: none when the device has no logic block of "CLEANFEED_PROVIDERID_COUNT"
    // addresses or no pot address left for each; no more than "RESOURCE.MAX_CLEANFEEDS" clean feeds (with PerChannel
    // those of other fader channels than Channel counted) and "RESOURCE.MAX_BUSES" buses and clean feeds. Result takes
    // the message of the last limit met and is left alone when nothing limits; never negative.
    int32_t CheckBusLimits(int32_t& Result, uint32_t Wanted, bool PerChannel, IFaderCh* Channel) override;
    // The members of the sum-bus view, then those of the clean-feed view.
    void ListBuses(Bo_ns::TObjectsList& List) override;
    // The mixer's sum buses and clean feeds of format 2 (5.1).
    int32_t CountFormat2Buses();
    // ---- buses: the device's sum-bus and clean-feed lists, each step recorded for undo in a project
    // A new sum bus of the mixer, format 1, its type left as made; its ID is the list's last position unless another
    // bus holds that number (then the lowest free one). Null when the device has no list or it makes no bus.
    ISumBus* InsertBus() override;
    // A new clean feed of the mixer (stereo: format 1, else 0) with the channel as its source (none: the empty
    // reference); the list is renumbered from 0. Null when the device has no list or it makes no clean feed.
    ICleanFeedBus* InsertCleanFeed(bool Stereo, IFaderCh* Channel) override;
    // Deletes the device's sum bus (types 0-2) or clean feed (type 3, its source cleared first) with the ID and
    // renumbers that list from 0: 1. Any other type or an ID the list lacks: 0, nothing changed.
    int32_t DeleteBus(int32_t ID, int32_t Type) override;
    // ---- consoles: the device's console list
    // A new console of the device made a member of the mixer, its unit too, which is named "Console <n>" after the
    // console's position in the device's list; null when the device makes none.
    IConsoleNet* AddConsole();
    // The device deletes the mixer's console at the index of the mixer's consoles (undo step "Delete ConsoleNet")
    // and numbers its physical faders again; whether a console was deleted. Nothing without such a console.
    bool DeleteConsole(uint32_t Index);
    void NotifyUnitMounted(IPXObject* Unit) override;
    void BeforeMixerHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    int32_t CountMixerSurroundBuses() override;

    // ---- faders, fader channels and units: the device's lists, the mixer's members filtered by number
    // Adds Count faders to the device's list as members (one undo step "Insert Faders"), then the device numbers its
    // physical faders again; the first new fader, null for none.
    IFader* InsertFaders(uint32_t Count) override;
    // Deletes the mixer's last Count faders (one undo step with the text) inside one edit of the item register's
    // schema 100.
    void DeleteFaders(uint32_t Count, const char16_t* UndoText);
    uint32_t GetFaderObjectCount() override;
    // Inserts or deletes ("Fix Amount of PFaders") faders until the mixer has Count.
    void SetFaderObjectCount(uint32_t Count) override;
    // Deletes the unit's number of faders ("Delete Fader with Unit") unless the mixer has fewer.
    void DeleteFaderWithUnit(IIOUnit* Unit) override;
    // Maps the mixer's faders from index Running on onto the fader positions of the units (in list order), Offset
    // counting the positions; units without faders, default units and sub-units take none. Each mapped unit gets an
    // entry (its object, the fader index as id, the fader's item id as tag) and a debug line; the next fader index.
    uint32_t NumberPhysicalFaders(uint32_t Running, uint32_t& Offset, Bo_ns::TObjectsList& Units,
                                  Bo_ns::TObjectsList& Output, IPXObject* LeaveOut) override;
    // Over the layer slots below "RESOURCE.MAX_DEVICE_FADER_LAYERS" (default 4) of each fader: those in use.
    int32_t CountAssignedFaderLayers() override;
    // The fader of the n-th slot in use (fader order, then slot order) with the slot in Layer; null past the end.
    IFader* GetFaderOfLayerSlot(uint32_t Number, uint32_t& Layer) override;
    // Lists every layer (fader order, then list order) with its block ID; the number listed.
    uint32_t ListFaderLayers(Bo_ns::TObjectsList& List) override;
    // The layers of the faders before the layer's fader plus its index in its fader; null: all layers.
    uint32_t GetLayerPosition(ILayer* Layer) override;
    // A new fader channel of the device made a member, in input pool 1 (or the project's default pool) when
    // the device has pools; null when the device gives none.
    IFaderCh* AddFaderChannel(uint32_t ID) override;
    void DeleteFaderChannel(uint32_t ID) override;
    int32_t CountMixerMultiChannelChs() override;
    // Makes the unit and the units on its mount resource members; while the project loads the unit waits in the
    // queue instead (false). Whether a unit changed mixer.
    bool AssignUnitWithMounted(IIOUnit* Unit, std::vector<uint32_t>* Handled = nullptr) override;
    // Queues the unit (by block ID, once) until AssignPendingUnits.
    void QueuePendingUnit(IIOUnit* Unit) override;
    // Assigns the queued units that still exist, in queue order, each once; empties the queue.
    void AssignPendingUnits() override;
    // The mixer's default unit of the type: the device's unit with an ID from 0xFFFF down to 0xFF01 of this type
    // and mixer; with Create one is made at the highest free ID (none when every ID is taken). Holds the mixer's
    // lock exclusively.
    IIOUnit* GetDefaultUnit(uint32_t Type, bool Create) override;
    // Deletes ("Delete DefaultUnit") the mixer's default unit of the unit's type unless another unit of the mixer
    // with the same part type remains.
    void DeleteDefaultUnit(IIOUnit* Unit) override;

    // ---- label: renaming takes "SnapshotGroup" along while it matches the label; one undo step "Set", dropped
    // when nothing changed
    bool SetLabel(const UnicodeString& Text) override;
    // True when the label or "SnapshotGroup" is empty, or the label contains the first n characters of the group
    // (n the shorter length).
    bool LabelMatchesSnapshotGroup();

    // ---- user restrictions (child 18): one word per feature, one bit per user group 0-15
    // Sets or clears the group's bit of the feature; false for a feature past the list or a group above 15. The
    // undo step "Set Restriction" is dropped when the entry did not change. The features the device numbers
    // "UserRestrictionFeature.urcSaveMX" and "urcSaveCh" (0xFFFF or above) set the group in the "AuthGroup" of every
    // mixer snapshot (true when any changed) or of the channel snapshot type 1.
    bool SetRestriction(uint32_t Feature, uint32_t Group, bool On) override;
    // The group's bit of the feature; for feature 0xFFFF whether any feature has it; for "urcSaveMX" whether mixer
    // snapshot 1 has it, for "urcSaveCh" whether channel snapshot type 1 has it. False for a group above 15.
    bool GetRestriction(uint32_t Feature, uint32_t Group) override;
    uint32_t GetRestrictionCount() { return FUserRestrictions.Size(); }

    // ---- resources: restrictions extended by the hardware database's common list (group 15 on), timers and
    // combined logics sized to the device's limits, three automix groups
    void UpdateMixerResources();
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;

    // ---- life cycle
    // The defaults of a mixer newly numbered in its device's list: resources, snapshot options, fader speed 7, dim
    // and palette defaults, the label "Mixer <ID + 1>".
    void InitNewMixer() override;
    // Empties the mixer's members out of the device lists before it is deleted: consoles, fader channels, sum buses,
    // clean feeds and faders. A turn that removes nothing ends that step (logged).
    void DeleteContents() override;
    // The dim defaults from the hardware definitions, else 2, 0, 60 and 1, each as the project's entry of that
    // number in the property's list; a number the list lacks leaves the property as it is.
    void InitDimDefaults();
    // "DefaultPalette": the palette list's entry 1, else its entry 0.
    void InitDefaultPalette();
    // The three sum buses of a new mixer: PFL, then two programme buses with bus numbers 0 and 1.
    void InitNewBuses();
    // The six channel defaults of a new mixer (EQ variants 1-4, type 21 variants 1 and 2) with their function's
    // default words, when a DSP module of the device has a plug-in generation; none otherwise.
    void InitChannelDefaults();
    // Adds the mixer to "LoadableTo" of the device's mixer snapshots 6m+1 to max(20, 6m+6) (m its ID; for the first
    // mixer 1 to max(20, the number of snapshots)).
    void InitSnapshotLoadability();

    // ---- the stored fields, as the stream and the tests read them
    uint8_t GetOptions() const noexcept { return FOptions; }
    uint8_t GetOptions2() const noexcept { return FOptions2; }
    uint16_t GetFaderOptions() const noexcept { return FFaderOptions; }
    uint32_t GetOptions4() const noexcept { return FOptions4; }
    uint32_t GetOptionsPFL1() const noexcept { return FOptionsPFL1; }
    uint32_t GetOptionsPFL2() const noexcept { return FOptionsPFL2; }
    uint32_t GetOptions5() const noexcept { return FOptions5; }
    uint8_t GetTalkAttenuation() const noexcept { return FTalkAttenuation; }
    // Element 0 of the snapshot options (child 14); 0 while it has none.
    uint32_t GetSnapshotOptionWord();
    TLogicProviderID* GetBaseLogicProvider() noexcept { return FBaseProvider.get(); }
    TPXRedirector<IAudio>* GetAudioRedirector() noexcept { return FAudio.get(); }

private:
    // The mixer's collector over its device's virtual-keys carriers; null outside a device.
    static std::unique_ptr<TKeyCarrierCollector> MakeKeyCarriers(TVirtualMixer* Mixer);
    void DeclareProperties();
    void StreamValues(Bo_ns::TBlockFilter* Filter);
    void StreamChildren(Bo_ns::TBlockFilter* Filter);
    // After reading: element 0 of the snapshot options exists.
    void RepairSnapshotOptions();
    // The EQ quality (type 10, parameter 3) and the aux gain (type 4, parameter 1) of older data.
    void UpgradeChannelDefaults(Bo_ns::TBlockFilter* Filter);
    // A new "DefaultFaderViewType" clears "DefaultView" of the mixer's fader channels whose view is of another type.
    void OnDefaultFaderViewTypeChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                       const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // "FlashOnReady" shows its bit and refuses every write.
    void FlashOnReadyBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                  const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // Resizes the list to the device's limit Name and renumbers it from 0; an undefined limit keeps the list, one
    // above 65535 is taken as 65535 (both logged). The size before.
    uint32_t ResizeToLimit(TPXObjectVec& List, const char16_t* Name);
    // Sets the property to the project's entry of the named list type with the number; false (logged, the property
    // unchanged) when the project has no such entry.
    bool SetListNumber(const char16_t* Name, const char16_t* TypeName, uint32_t Number);
    // The device's list of mixer snapshots ("MXSnap"), or null.
    Bo_ns::IBOBaseVector* GetDeviceSnapshots();
    // The project's channel snapshot type with ID 1, or null.
    Bo_ns::IBlockObject* GetChannelSnapshotType();
    bool SetSpecialRestriction(uint32_t Feature, uint32_t Group, bool On);
    bool GetSpecialRestriction(uint32_t Feature, uint32_t Group);
    // Sets the bus's "BusNumber" to the project's bus number with the hint; false when the project has none.
    bool SetBusNumberHint(ISumBus& Bus, uint32_t Hint);
    // The device's clean-feed or sum-bus list, or null.
    Bo_ns::IBOBaseVector* GetDeviceBusList(bool CleanFeeds);
    void RecordBusStep(Bo_ns::IBOBaseVector& List, const char16_t* Caption);
    // Logs that a part of the mixer is not built yet.
    void LogNotBuilt(const char16_t* Operation);

    // Stored fields, before the children so that the properties over them are declared on made members.
    uint8_t FOptions = 0;
    uint8_t FOptions2 = 0;
    uint16_t FFaderOptions = InitialFaderOptions;
    uint32_t FOptions4 = 0;
    uint32_t FOptionsPFL1 = 0;
    uint32_t FOptionsPFL2 = 0;
    uint32_t FOptions5 = 0;
    uint8_t FTalkAttenuation = 0;
    // Block IDs of the units whose mixer assignment waits until loading ends, in queue order.
    std::vector<uint32_t> FPendingUnits;
    std::unique_ptr<TLogicProviderID> FBaseProvider;
    // Ordered by offset: index = offset.
    std::array<std::unique_ptr<TLogicProviderID>, SubProviderCount> FSubProviders;
    std::optional<Bo_ns::TItemIDProvider> FItemID;

    // Children in the order they are made.
    std::unique_ptr<TDSPPluginVec> FChannelDefaults;
    TPXObjectVec FTimers;
    TPXObjectVec FPGMRules;
    TPXObjectVec FCombinedLogics;
    TPXObjectVec FAutomixGroups;
    std::unique_ptr<TPXRedirector<IAudio>> FAudio;
    std::unique_ptr<TRDConsoleNets> FConsoles;
    std::unique_ptr<TPXObjRedir> FFaderChs;
    std::unique_ptr<TPXObjRedir> FFaders;
    std::unique_ptr<TPXObjRedir> FSumBuses;
    std::unique_ptr<TPXObjRedir> FCleanFeeds;
    // The mixer's view of the device's virtual-keys carriers, with its redirector; null outside a device.
    std::unique_ptr<TKeyCarrierCollector> FKeyCarriers;
    Bo_ns::TBVVector<unsigned int> FSnapshotOptions;
    Bo_ns::TBVVector<unsigned short> FUserRestrictions;
    TPXObjectVec FSnapshotLogics;
};

// Adds an element to the list with the lowest ID no element holds; null when the list makes none.
Bo_ns::IBlockObject* MixerAddWithFreeID(Bo_ns::IBOBaseVector& List);

} // namespace Pxd_ns
