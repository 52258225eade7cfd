// TAudio: construction and destruction, the stream, the after-load repairs, the balance pots and the default objects.
#include "VAQPXData/Devices/AudioSection.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <mutex>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The section's own ranges: MIDI, VCA faders, master PGM and master AUX, each a base-address range.
TAudioIDCreationInfo AudioSectionRanges[4] = {
    TAudioIDCreationInfo(10, 3, 16, false),
    TAudioIDCreationInfo(19, 3, 8, false),
    TAudioIDCreationInfo(11, 3, 64, false),
    TAudioIDCreationInfo(12, 3, 64, false),
};

// Kinds of the balance pot provider ids, in the order Bal1L, Bal1R, Bal2L, Bal2R, with their stream names.
struct TAudioBalanceSlot {
    uint8_t Kind;
    const char16_t* Name;
};
constexpr TAudioBalanceSlot AudioBalanceSlots[4] = {
    {16, u"Bal1LPotProviderID"},
    {18, u"Bal1RPotProviderID"},
    {17, u"Bal2LPotProviderID"},
    {19, u"Bal2RPotProviderID"},
};

const TVAQClassID* AudioElementClass(const char* Name) {
    const TVAQClassID* ID = FindPXClassID(Name);
    return ID != nullptr ? ID : &EmptyClassID;
}

constexpr uint32_t AudioWarnCode = 0x2003;

// The sections alive in the process. An after-load repair registered by a section that has gone
// since (its device deleted before the project ran its procedures) finds it missing here and does
// nothing; the project itself may be going away at that time, so the section does not call into it.
std::mutex AudioSectionsLock;
std::set<const void*> AudioSectionsAlive;

void KeepAudioSection(const void* Section) {
    std::lock_guard<std::mutex> Guard(AudioSectionsLock);
    AudioSectionsAlive.insert(Section);
}

void ForgetAudioSection(const void* Section) {
    std::lock_guard<std::mutex> Guard(AudioSectionsLock);
    AudioSectionsAlive.erase(Section);
}

bool IsAudioSectionAlive(const void* Section) {
    std::lock_guard<std::mutex> Guard(AudioSectionsLock);
    return AudioSectionsAlive.count(Section) != 0;
}

} // namespace

TAudio::TAudio(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      TSignalProvidingObject(static_cast<TBlockObject*>(this), AudioSectionRanges, 4, TPXObject::GetDevice()),
      FBalance{},
      FSelLists(AudioElementClass("TSelSourceList"), this, 2, u"SelList", 0x80),
      FMuteLogics(AudioElementClass("TMuteLogic"), this, 3, u"MuteLogic", 0),
      FInputPools(AudioElementClass("TInputPool"), this, 4, u"InputPool", 0x80),
      FPots(AudioElementClass("TPot"), this, 7, u"Pot", 0),
      FSoftPots(AudioElementClass("TSoftPot"), this, 22, u"SoftPot", 0x80),
      FFaders(AudioElementClass("TFader"), this, 8, u"Fader", 0),
      FFaderChs(AudioElementClass("TFaderCh"), this, 9, u"FaderCh", 0x80),
      FPgmBuses(AudioElementClass("TSumBus"), this, 10, u"PgmBus", 0),
      FCleanFeeds(AudioElementClass("TCleanFeedBus"), this, 12, u"CleanFeed", 0),
      FOutputFcts(AudioElementClass("TOutputFct"), this, 13, u"OF", 0),
      FSuperOutputFcts(AudioElementClass("TSuperOutputFct"), this, 14, u"SuperOutputFct", 0),
      FSwitchInserts(AudioElementClass("TSwitchInsert"), this, 16, u"SwitchInsert", 0),
      FOutputRoutings(AudioElementClass("TOutputRouting"), this, 18, u"OutputRouting", 0),
      FFixedProcs(AudioElementClass("TFixedProc"), this, 19, u"FixedProc", 0),
      FSelectors(AudioElementClass("TSelector"), this, 21, u"Selector", 0x80),
      FDownmixes(AudioElementClass("TDownmix"), this, 23, u"Downmix", 0x80),
      FAES67StreamConfigs(AudioElementClass("TAES67StreamConfig"), this, 24, u"AES67StreamConfig", 0),
      FLists{&FSelLists,       &FMuteLogics, &FInputPools, &FPots,       &FSoftPots,          &FFaders,
             &FFaderChs,       &FPgmBuses,   &FCleanFeeds, &FOutputFcts, &FSuperOutputFcts,   &FSwitchInserts,
             &FOutputRoutings, &FFixedProcs, &FSelectors,  &FDownmixes,  &FAES67StreamConfigs} {
    IAllocProvider* Alloc = GetAllocProvider();
    for (uint32_t Index = 0; Index < 4; ++Index)
        FBalance[Index] = new TPotProviderID(this, AudioBalanceSlots[Index].Kind, 1, true, Alloc);
    if (const TVAQClassID* Class = FindPXClassID("TAudio"))
        SetClassInfo(Class);
    InitDefaults();
    KeepAudioSection(this);
}

TAudio::~TAudio() {
    ForgetAudioSection(this);
    DropDefaultObjects();
    for (uint32_t Index = ListCount; Index-- > 0;)
        FLists[Index]->DeleteAll();
    for (uint32_t Index = 4; Index-- > 0;) {
        delete FBalance[Index];
        FBalance[Index] = nullptr;
    }
}

IVAQClass* TAudio::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Audio = new TAudio(Parent);
    ClassInfo = Audio->GetClassInfo();
    return static_cast<TPXObject*>(Audio);
}

// ---- stream

int16_t TAudio::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr) {
        for (uint32_t Index = 0; Index < 4; ++Index) {
            uint16_t Number = FBalance[Index]->GetPotBase();
            Values->DoIO(AudioBalanceSlots[Index].Name, Number);
            if (Reading)
                FBalance[Index]->ReadBase(Number);
        }
    }
    FinishIOJob(Values);

    auto Child = [Filter](const char16_t* Name, IBlockObject* Object, int32_t ID) {
        if ((Filter->GetFlags() & bffValuesOnly) != 0)
            return;
        IBlockObject* Given = Object;
        Filter->DoIONamedBO(Name, Given, ID);
    };
    // Blocks of an older layout that nothing reads any more.
    auto SkipOld = [Filter, Reading](int32_t ID) {
        if (Reading && (Filter->GetFlags() & bffValuesOnly) == 0 && Filter->PeekNextBlockID() == ID)
            Filter->SkipBlock(ID, false);
    };
    Child(u"&SelSourceLists", &FSelLists, 2);
    Child(u"&MuteLogics", &FMuteLogics, 3);
    Child(u"&InputPools", &FInputPools, 4);
    SkipOld(5);
    Child(u"&Pots", &FPots, 7);
    Child(u"&Faders", &FFaders, 8);
    Child(u"&FaderChs", &FFaderChs, 9);
    Child(u"&PgmBuses", &FPgmBuses, 10);
    Child(u"&CleanFeeds", &FCleanFeeds, 12);
    Child(u"&OutputFcts", &FOutputFcts, 13);
    Child(u"&SuperOutputFcts", &FSuperOutputFcts, 14);
    Child(u"&SwitchInserts", &FSwitchInserts, 16);
    SkipOld(17);
    Child(u"&OutputRoutings", &FOutputRoutings, 18);
    Child(u"&FixedProcs", &FFixedProcs, 19);
    SkipOld(20);
    Child(u"&Selectors", &FSelectors, 21);
    Child(u"&SoftPots", &FSoftPots, 22);
    Child(u"&APIDs", GetProviderList(), static_cast<int32_t>(ProvidersID));
    Child(u"&Downmixes", &FDownmixes, 23);
    Child(u"&AES67StreamConfigs", &FAES67StreamConfigs, 24);

    if (Reading)
        if (IPXProject* Project = GetProject()) {
            if (!FRepairPending)
                FRepairPending = Project->AddObjectAfterLoadProc(RepairPotsVersion, &TAudio::RepairPotsProc, this);
            if (!FLayersPending)
                FLayersPending = Project->AddObjectAfterLoadProc(RemoveLayersVersion, &TAudio::RemoveLayersProc, this);
        }
    return Filter->GetResult();
}

void TAudio::RepairPotsProc(void* Object, TPXProject*) {
    if (!IsAudioSectionAlive(Object))
        return;
    auto* Audio = static_cast<TAudio*>(Object);
    Audio->FRepairPending = false;
    Audio->RepairPotsAfterLoad();
}

void TAudio::RemoveLayersProc(void* Object, TPXProject*) {
    if (!IsAudioSectionAlive(Object))
        return;
    auto* Audio = static_cast<TAudio*>(Object);
    Audio->FLayersPending = false;
    Audio->RemoveFaderLayersWithoutChannel();
}

// ---- after-load repairs

void TAudio::RepairPotsAfterLoad() {
    auto& Log = Vaqinfo_ns::InfoFormatter();
    // A deletion leaves the index where it is: the next element has moved into it.
    for (uint32_t Index = 0; Index < FPots.Size();) {
        IBlockObject* Element = FPots.GetByIndex(Index);
        auto* Pot = Element != nullptr ? dynamic_cast<IEncoder*>(Element) : nullptr;
        if (Pot == nullptr) {
            ++Index;
            continue;
        }
        if (Pot->GetPotIDValue() == 0) {
            auto* Edit = dynamic_cast<IVAQEditObject*>(Element);
            Log.Print(AudioWarnCode, u"Pot %s had no ID. Deleted.",
                      Edit != nullptr ? Edit->GetLabel() : UnicodeString());
            FPots.Delete(Element);
            continue;
        }
        if (Pot->GetEncoderPotProvider() == nullptr) {
            Log.Print(AudioWarnCode, u"Pot %d had no provider. Deleted.", static_cast<int32_t>(Pot->GetPotIDValue()));
            FPots.Delete(Element);
            continue;
        }
        const int32_t Kind = Pot->GetEncoderKind();
        if (Kind == 3 || Kind == 25)
            if (auto* Properties = dynamic_cast<IVAQPropertyManager*>(Element)) {
                Properties->SetPropValue<int32_t>(u"Min", -101);
                Properties->SetPropValue<int32_t>(u"Max", 10);
            }
        ++Index;
    }
    for (uint32_t Index = 0; Index < FSoftPots.Size();) {
        IBlockObject* Element = FSoftPots.GetByIndex(Index);
        auto* Soft = Element != nullptr ? dynamic_cast<IEncoder*>(Element) : nullptr;
        if (Soft == nullptr) {
            ++Index;
            continue;
        }
        const uint32_t Owner = Soft->GetPotProviderValue() & 0xFFFF;
        bool Found = false;
        for (uint32_t PotIndex = 0; PotIndex < FPots.Size() && !Found; ++PotIndex) {
            IBlockObject* PotElement = FPots.GetByIndex(PotIndex);
            auto* Pot = PotElement != nullptr ? dynamic_cast<IEncoder*>(PotElement) : nullptr;
            Found = Pot != nullptr && Pot->GetPotIDValue() == Owner;
        }
        if (Found) {
            ++Index;
            continue;
        }
        Log.Print(AudioWarnCode, u"SoftPot %d had no provider. Deleted.", static_cast<int32_t>(Soft->GetPotIDValue()));
        FSoftPots.Delete(Element);
    }
}

void TAudio::RemoveFaderLayersWithoutChannel() {
    for (uint32_t Index = 0; Index < FFaders.Size(); ++Index) {
        IBlockObject* Element = FFaders.GetByIndex(Index);
        auto* Fader = Element != nullptr ? dynamic_cast<IFader*>(Element) : nullptr;
        IBOBaseVector* Layers = Fader != nullptr ? Fader->GetLayers() : nullptr;
        if (Layers == nullptr)
            continue;
        for (uint32_t LayerIndex = 0; LayerIndex < Layers->Size();) {
            IBlockObject* Layer = Layers->GetByIndex(LayerIndex);
            auto* Properties = Layer != nullptr ? dynamic_cast<IVAQPropertyManager*>(Layer) : nullptr;
            if (Properties != nullptr && Properties->HasProperty(u"FaderChID", false) &&
                Properties->GetPropValue<int32_t>(u"FaderChID") == 0) {
                Layers->Delete(Layer);
                continue;
            }
            ++LayerIndex;
        }
    }
}

// ---- balance pots

void TAudio::CreateBalancePots() {
    // Each pot is the device's pot of its provider's address (its block ID), labelled with the kind's name.
    for (TPotProviderID* Provider : FBalance)
        if (IEncoder* Pot = Provider->GetOrInsertEncoder(GetPotKindName(Provider->GetKind()), false))
            Pot->SetPotIDValue(Provider->GetPotBase());
}

void TAudio::RemoveBalancePotIDs() {
    for (TPotProviderID* Provider : FBalance)
        Provider->RemoveFromPotIDs();
}

IEncoder* TAudio::AppendPot() {
    RecordListStep(FPots, u"Insert Pot");
    IBlockObject* Made = FPots.Add(InvalidIndex);
    return Made != nullptr ? dynamic_cast<IEncoder*>(Made) : nullptr;
}

void TAudio::AddSoftPot() {
    FSoftPots.Add(InvalidIndex);
}

bool TAudio::DeleteSoftPot(uint32_t ID) {
    IBlockObject* Found = FSoftPots.GetByID(ID);
    if (Found == nullptr)
        return false;
    FSoftPots.Delete(Found);
    return true;
}

IEncoder* TAudio::GetPotByID(uint32_t ID) {
    IBlockObject* Found = FPots.GetByID(ID);
    return Found != nullptr ? dynamic_cast<IEncoder*>(Found) : nullptr;
}

void TAudio::RecordListStep(TPXObjectVec& List, const char16_t* Caption) {
    if (IUndoManager* Undo = List.GetUndoManager())
        Undo->SaveObject(&List, Caption, u"", u"");
}

// ---- default objects and texts

IBlockObject* TAudio::MakeDefaultObject(const char* Class) {
    const TVAQClassID* ID = FindPXClassID(Class);
    if (ID == nullptr || !GetClassBroker()->IsRegistered(ID))
        return nullptr;
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(ID, this, Info);
    auto* Object = Made != nullptr ? dynamic_cast<IBlockObject*>(Made) : nullptr;
    if (Object == nullptr)
        delete Made;
    return Object;
}

void TAudio::DropDefaultObjects() {
    for (IBlockObject** Slot : {&FDefaultRouting, &FDefaultStreamConfig}) {
        IBlockObject* Gone = *Slot;
        *Slot = nullptr;
        if (Gone != nullptr)
            delete dynamic_cast<IVAQClass*>(Gone);
    }
}

IOutputRouting* TAudio::GetOutputRouting(uint32_t ID) {
    if (ID == DefaultObjectID) {
        if (FDefaultRouting == nullptr)
            FDefaultRouting = MakeDefaultObject("TOutputRouting");
        return FDefaultRouting != nullptr ? dynamic_cast<IOutputRouting*>(FDefaultRouting) : nullptr;
    }
    IBlockObject* Found = FOutputRoutings.GetByID(ID);
    return Found != nullptr ? dynamic_cast<IOutputRouting*>(Found) : nullptr;
}

IAES67StreamConfig* TAudio::GetAES67StreamConfig(uint32_t ID) {
    if (ID == DefaultObjectID) {
        if (FDefaultStreamConfig == nullptr)
            FDefaultStreamConfig = MakeDefaultObject("TAES67StreamConfig");
        return FDefaultStreamConfig != nullptr ? dynamic_cast<IAES67StreamConfig*>(FDefaultStreamConfig) : nullptr;
    }
    IBlockObject* Found = FAES67StreamConfigs.GetByID(ID);
    return Found != nullptr ? dynamic_cast<IAES67StreamConfig*>(Found) : nullptr;
}

UnicodeString TAudio::GetDisplayName(IVAQClass* Context) {
    auto* Routing = Context != nullptr ? dynamic_cast<IOutputRouting*>(Context) : nullptr;
    if (Routing != nullptr)
        if (ITBChannel* Channel = GetOutputRoutingChannel(Routing, 0))
            if (IPXObject* Object = Channel->GetChannelPXObject())
                return Object->GetDisplayName();
    return u"Audio System";
}

IBlockObject* TAudio::GetTreeChild(uint32_t Index) {
    switch (Index) {
    case 0:
        return &FOutputFcts;
    case 1:
        return &FSuperOutputFcts;
    case 2:
        return &FFixedProcs;
    case 3:
        return &FDownmixes;
    default:
        return nullptr;
    }
}

} // namespace Pxd_ns
