// TAudio: the audio section of a console device: its seventeen lists of audio and mixing objects, the four balance
// pot provider ids, its own audio-id providers and the questions the editors ask of them.
#pragma once

#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TPXProject;

// A console device makes exactly one, as its child with block id 8. The section offers four
// base-address ranges of its own (MIDI 16, VCA faders 8, master PGM 64, master AUX 64) streamed as
// "&APIDs". Blocks 5, 17 and 20 of older streams are skipped when read. Two default objects (an
// output routing and an AES67 stream configuration) are made on first request, have the section as
// parent, and are neither list elements nor streamed.
class TAudio : public TPXObject, public Bo_ns::TTreeObject, public TSignalProvidingObject, public IAudio {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAudio";
    // The id under which the default routing and the default stream configuration are asked for.
    static constexpr uint32_t DefaultObjectID = 0x80000000;
    // The data versions under which the two after-load repairs run.
    static constexpr uint32_t RepairPotsVersion = 0x00010000;
    static constexpr uint32_t RemoveLayersVersion = 0x09000A00;
    static constexpr uint32_t ListCount = 17;

    explicit TAudio(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    ~TAudio() override;
    TAudio(const TAudio&) = delete;
    TAudio& operator=(const TAudio&) = delete;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the four balance pot provider ids, then, unless the filter streams values only,
    // the lists and the providers as named children; reading registers the two after-load repairs.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The display name of the channel the context (an output routing) feeds, else "Audio System".
    UnicodeString GetDisplayName(Bo_ns::IVAQClass* Context);
    UnicodeString GetDisplayName() override { return GetDisplayName(nullptr); }
    UnicodeString GetName() override { return u"Audio"; }
    bool IsTaggableClass() override { return false; }
    // Clears the pot ids that name the four balance pots and removes their pots: Bal1L, Bal1R, Bal2L, Bal2R.
    virtual void RemoveBalancePotIDs();
    // The project tree shows the output functions, super output functions, fixed processings and downmixes.
    uint32_t GetTreeChildCount() override { return 4; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;

    // The after-load repair of pots and soft pots; each deletion is logged.
    void RepairPotsAfterLoad();
    // Balance pot provider 0 Bal1L, 1 Bal1R, 2 Bal2L, 3 Bal2R.
    TPotProviderID& GetBalancePotProvider(uint32_t Index) noexcept { return *FBalance[Index & 3]; }
    // The list by declaration order (0 "SelList" to 16 "AES67StreamConfig").
    TPXObjectVec& GetList(uint32_t Index) noexcept { return *FLists[Index % ListCount]; }
    // Whether the default objects exist yet.
    bool HasDefaultRouting() const noexcept { return FDefaultRouting != nullptr; }
    bool HasDefaultStreamConfig() const noexcept { return FDefaultStreamConfig != nullptr; }

    // ---- IAudio
    IPXObject* GetPXObject() override { return this; }
    ISignalProvidingObject* GetSignalProvidingObject() override { return this; }
    Bo_ns::IBOBaseVector* GetFixedProcs() override { return &FFixedProcs; }
    Bo_ns::IBOBaseVector* GetFaders() override { return &FFaders; }
    Bo_ns::IBOBaseVector* GetFaderChs() override { return &FFaderChs; }
    Bo_ns::IBOBaseVector* GetPgmBuses() override { return &FPgmBuses; }
    Bo_ns::IBOBaseVector* GetOutputFcts() override { return &FOutputFcts; }
    Bo_ns::IBOBaseVector* GetSuperOutputFcts() override { return &FSuperOutputFcts; }
    Bo_ns::IBOBaseVector* GetCleanFeeds() override { return &FCleanFeeds; }
    Bo_ns::IBOBaseVector* GetPots() override { return &FPots; }
    Bo_ns::IBOBaseVector* GetMuteLogics() override { return &FMuteLogics; }
    Bo_ns::IBOBaseVector* GetInputPools() override { return &FInputPools; }
    Bo_ns::IBOBaseVector* GetSelSourceLists() override { return &FSelLists; }
    Bo_ns::IBOBaseVector* GetOutputRoutings() override { return &FOutputRoutings; }
    Bo_ns::IBOBaseVector* GetSelectors() override { return &FSelectors; }
    Bo_ns::IBOBaseVector* GetSwitchInserts() override { return &FSwitchInserts; }
    Bo_ns::IBOBaseVector* GetSoftPots() override { return &FSoftPots; }
    Bo_ns::IBOBaseVector* GetDownmixes() override { return &FDownmixes; }
    Bo_ns::IBOBaseVector* GetAES67StreamConfigs() override { return &FAES67StreamConfigs; }
    IFaderCh* AddFaderChannel(uint32_t ID) override;
    void DeleteFaderChannel(uint32_t ID) override;
    uint32_t CountSelectorSources() override;
    void SetPoolDefaultView(uint32_t Pool, Bo_ns::IBlockObject* View) override;
    void RemoveAudioIDFromAllSelectorSourceLists(IAudioID* ID) override;
    void RemoveAudioIDFromSelectorSourceList(IAudioID* ID, uint32_t ListIndex) override;
    void AddAudioIDToSelectorSourceList(IAudioID* ID, uint32_t ListIndex) override;
    uint32_t CountSelectorAndInsertRoutings() override;
    IOutputRouting* GetOutputRouting(uint32_t ID) override;
    IAES67StreamConfig* GetAES67StreamConfig(uint32_t ID) override;
    ITBChannel* GetOutputRoutingChannel(IOutputRouting* Routing, uint32_t UnitID) override;
    ITBChannel* FindRoutedUnitChannel(uint32_t UnitID) override;
    uint16_t GetSourceAddress(ITBChannel* Channel, uint32_t Number) override;
    void UpdatePoolProcessings(IFaderCh* Channel) override;
    void CreateBalancePots() override;
    uint32_t CountLayers() override;
    uint32_t GetMaxLayerCount() override;
    IFader* GetLayerByIndex(uint32_t Index, uint32_t& LayerID) override;
    uint32_t CountBuses(int32_t BusType, uint8_t Mixer) override;
    uint32_t GetBusIndex(ISumBus* Bus) override;
    ISumBus* GetBusByIndex(uint32_t Index) override;
    void AddSoftPot() override;
    bool DeleteSoftPot(uint32_t ID) override;
    bool IsCleanFeedSource(IPXObject* Object) override;
    IFaderCh* FindFaderChannelBySource(ITBChannel* Channel) override;
    bool SetSourceStereo(ITBChannel* Channel, bool Stereo) override;
    IPXObject* GetOutputFctByID(uint32_t ID) override;
    IPXObject* GetSelectorByID(uint32_t ID) override;
    IEncoder* GetPotByID(uint32_t ID) override;
    IEncoder* AppendPot() override;
    uint32_t CountCleanFeedsOfOtherFaderChannels(IFaderCh* Channel) override;
    void GetOutputFctCapacity(int32_t& Maximum, int32_t& Used, int32_t& Prioritisation, uint8_t& AnyPriority) override;
    void RemoveFaderLayersWithoutChannel() override;
    // The place of the address in the section's range of the kind, from 1; 0 outside it.
    int32_t GetSignalNumber(uint32_t Addr, uint32_t Kind) override {
        IAudioIDProvider* Range = Kind < GetAudioIDProviderCount() ? GetAudioIDProviderAt(Kind) : nullptr;
        if (Range == nullptr || Addr < Range->GetAddr() || Addr - Range->GetAddr() >= Range->GetSize())
            return 0;
        return static_cast<int32_t>(Addr - Range->GetAddr()) + 1;
    }

private:
    static void RepairPotsProc(void* Object, TPXProject* Project);
    static void RemoveLayersProc(void* Object, TPXProject* Project);
    // The buses of the device's mixers in bus order.
    void ListBusesInOrder(std::vector<ISumBus*>& Buses);
    // Whether the device's "WizMode" is not 0; the wizard helper's update of the channel assignment.
    bool IsWizardMode();
    void UpdateWizardAssignment();
    // Records an undo step on the list, when the project keeps an undo history.
    void RecordListStep(TPXObjectVec& List, const char16_t* Caption);
    // The default object of the class, made on first request under the section.
    Bo_ns::IBlockObject* MakeDefaultObject(const char* ClassName);
    void DropDefaultObjects();
    void RemoveSourceFromList(IAudioID* ID, uint32_t ListIndex, const char16_t* Function);

    TPotProviderID* FBalance[4]; // owned: Bal1L, Bal1R, Bal2L, Bal2R
    TPXObjectVec FSelLists;
    TPXObjectVec FMuteLogics;
    TPXObjectVec FInputPools;
    TPXObjectVec FPots;
    TPXObjectVec FSoftPots;
    TPXObjectVec FFaders;
    TPXObjectVec FFaderChs;
    TPXObjectVec FPgmBuses;
    TPXObjectVec FCleanFeeds;
    TPXObjectVec FOutputFcts;
    TPXObjectVec FSuperOutputFcts;
    TPXObjectVec FSwitchInserts;
    TPXObjectVec FOutputRoutings;
    TPXObjectVec FFixedProcs;
    TPXObjectVec FSelectors;
    TPXObjectVec FDownmixes;
    TPXObjectVec FAES67StreamConfigs;
    TPXObjectVec* FLists[ListCount];
    Bo_ns::IBlockObject* FDefaultRouting = nullptr;      // owned
    Bo_ns::IBlockObject* FDefaultStreamConfig = nullptr; // owned
    // The after-load repairs registered and not run yet.
    bool FRepairPending = false;
    bool FLayersPending = false;
};

} // namespace Pxd_ns
