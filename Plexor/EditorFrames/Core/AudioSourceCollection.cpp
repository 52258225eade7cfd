// The audio source tree's reads of the project model.
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"

#include "Plexor/EditorFrames/Core/ASNodeData.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Editorframes_ns {

namespace {

// The highest device number an audio id carries.
constexpr uint32_t LastDeviceNumber = 254;
// Parents walked up from a provider to find its mixer or unit.
constexpr int MaxParentSteps = 16;

// The device's providers, taken under the register's lock and read outside it.
std::vector<Pxd_ns::IAudioIDProvider*> DeviceProviders(Pxd_ns::IBaseDevice& Device) {
    std::vector<Pxd_ns::IAudioIDProvider*> Providers;
    auto* Register = dynamic_cast<Pxd_ns::TAPIDRegister*>(Device.GetAudioIDRegister());
    if (Register == nullptr)
        return Providers;
    struct TCollect : Pxd_ns::TPXProviderIDs<Pxd_ns::IAudioIDProvider*>::IListFilter {
        std::vector<Pxd_ns::IAudioIDProvider*>* Into = nullptr;
        bool Test(Pxd_ns::IAudioIDProvider* Provider) override {
            if (Provider != nullptr)
                Into->push_back(Provider);
            return false;
        }
    } Collect;
    Collect.Into = &Providers;
    Register->Filter(Collect);
    return Providers;
}

void AppendIDs(Pxd_ns::IAudioIDProvider& Provider, std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources,
               size_t& Added) {
    const uint32_t Count = ASProviderIDCount(Provider);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Provider.GetAudioIDAt(Index));
        if (ID == nullptr)
            break;
        Sources.push_back(SilentCopy(*ID));
        ++Added;
    }
}

bool LiesBelow(Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject* Ancestor) {
    for (int Step = 0; Object != nullptr && Step < MaxParentSteps; ++Step, Object = Object->GetParent())
        if (Object == Ancestor)
            return true;
    return false;
}

} // namespace

void TASDeviceCollection::Fetch(Pxd_ns::IPXProject* Project) {
    if (FFetched)
        return;
    FDevices.clear();
    FFetched = true;
    if (Project == nullptr)
        return;
    for (uint32_t Number = 1; Number <= LastDeviceNumber; ++Number)
        if (Pxd_ns::IBaseDevice* Device = Project->GetDeviceByID(Number))
            FDevices.push_back(Device);
}

void TASDeviceCollection::Drop() {
    FDevices.clear();
    FFetched = false;
}

Pxd_ns::IBaseDevice* TASDeviceCollection::Find(uint32_t Number) const {
    for (Pxd_ns::IBaseDevice* Device : FDevices)
        if (ASDeviceNumber(Device) == Number)
            return Device;
    return nullptr;
}

uint32_t ASProviderIDCount(Pxd_ns::IAudioIDProvider& Provider) {
    switch (Provider.GetFormat()) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    default: {
        // A range never reaches beyond the address space, whatever size it claims.
        const uint32_t Base = Provider.GetAddr() & Pxd_ns::AudioIDBits::AddrMask;
        return std::min(Provider.GetSize(), Pxd_ns::TAPIDRegister::AddressLimit - Base);
    }
    }
}

Pxd_ns::IVirtualMixerVirtualChild* TASMixerSides::Of(Bo_ns::IBlockObject& Object) {
    const std::type_info* Type = &typeid(Object);
    char* Whole = static_cast<char*>(dynamic_cast<void*>(&Object));
    for (const TClass& Class : FClasses)
        if (Class.Type == Type)
            return Class.HasSide
                       ? std::launder(reinterpret_cast<Pxd_ns::IVirtualMixerVirtualChild*>(Whole + Class.Offset))
                       : nullptr;
    auto* Side = dynamic_cast<Pxd_ns::IVirtualMixerVirtualChild*>(&Object);
    FClasses.push_back({Type, Side != nullptr ? reinterpret_cast<char*>(Side) - Whole : 0, Side != nullptr});
    return Side;
}

uint8_t ASMixerNumberOf(Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject* Device, TASMixerSides* Sides) {
    for (int Step = 0; Object != nullptr && Step < MaxParentSteps; ++Step, Object = Object->GetParent()) {
        if (Device != nullptr ? Object == Device : dynamic_cast<Pxd_ns::IBaseDevice*>(Object) != nullptr)
            break;
        if (auto* Child =
                Sides != nullptr ? Sides->Of(*Object) : dynamic_cast<Pxd_ns::IVirtualMixerVirtualChild*>(Object)) {
            const uint8_t Number = Child->GetMixerID();
            if (Number != ASAnyMixer)
                return Number;
        }
    }
    return ASAnyMixer;
}

uint8_t TASProviderEntry::MixerNumber(TASMixerSides* Sides) const {
    if (!MixerKnown) {
        Mixer = ASMixerNumberOf(Provider->GetProviderBlockObject(), Device, Sides);
        MixerKnown = true;
    }
    return Mixer;
}

const TASProviderIndex::TDevice& TASProviderIndex::Read(Pxd_ns::IBaseDevice& Device) {
    if (FLast < FDevices.size() && FDevices[FLast].Device == &Device)
        return FDevices[FLast];
    for (FLast = 0; FLast < FDevices.size(); ++FLast)
        if (FDevices[FLast].Device == &Device)
            return FDevices[FLast];
    TDevice Read{&Device, {}, {}};
    auto* DeviceObject = dynamic_cast<Bo_ns::IBlockObject*>(&Device);
    const std::vector<Pxd_ns::IAudioIDProvider*> Providers = DeviceProviders(Device);
    // Each provider's run (none for a hidden one) is noted while the runs are counted; the entries then go to their
    // runs' places in one pass.
    constexpr uint32_t Hidden = UINT32_MAX;
    std::vector<uint32_t> RunOf(Providers.size(), Hidden);
    uint32_t Last = Hidden;
    for (size_t I = 0; I < Providers.size(); ++I) {
        if (Providers[I]->IsHidden())
            continue;
        const uint32_t Type = Providers[I]->GetType();
        if (Last == Hidden || Read.Runs[Last].Type != Type) {
            Last = 0;
            while (Last < Read.Runs.size() && Read.Runs[Last].Type != Type)
                ++Last;
            if (Last == Read.Runs.size())
                Read.Runs.push_back({Type, 0, 0});
        }
        ++Read.Runs[Last].Count;
        RunOf[I] = Last;
    }
    uint32_t First = 0;
    for (TRun& Run : Read.Runs) {
        Run.First = First;
        First += Run.Count;
    }
    Read.Entries.resize(First, TASProviderEntry{nullptr});
    std::vector<uint32_t> Next(Read.Runs.size());
    for (size_t Run = 0; Run < Read.Runs.size(); ++Run)
        Next[Run] = Read.Runs[Run].First;
    for (size_t I = 0; I < Providers.size(); ++I)
        if (RunOf[I] != Hidden)
            Read.Entries[Next[RunOf[I]]++] = TASProviderEntry{Providers[I], DeviceObject};
    FDevices.push_back(std::move(Read));
    FLast = FDevices.size() - 1;
    return FDevices.back();
}

std::span<const TASProviderEntry> TASProviderIndex::Of(Pxd_ns::IBaseDevice& Device, uint32_t Type) {
    const TDevice& Entries = Read(Device);
    for (const TRun& Run : Entries.Runs)
        if (Run.Type == Type)
            return std::span<const TASProviderEntry>(Entries.Entries).subspan(Run.First, Run.Count);
    return {};
}

size_t CollectSources(TASProviderIndex& Index, Pxd_ns::IBaseDevice& Device, uint32_t Type, uint8_t MixerFilter,
                      std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources) {
    size_t Added = 0;
    const std::span<const TASProviderEntry> Entries = Index.Of(Device, Type);
    // At least one id a provider.
    Sources.reserve(Sources.size() + Entries.size());
    for (const TASProviderEntry& Entry : Entries) {
        if (MixerFilter != ASAnyMixer) {
            const uint8_t Mixer = Entry.MixerNumber(&Index.Sides());
            if (Mixer != ASAnyMixer && Mixer != MixerFilter)
                continue;
        }
        AppendIDs(*Entry.Provider, Sources, Added);
    }
    return Added;
}

size_t CollectSources(Pxd_ns::IBaseDevice& Device, uint32_t Type, uint8_t MixerFilter,
                      std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources) {
    TASProviderIndex Index;
    return CollectSources(Index, Device, Type, MixerFilter, Sources);
}

std::vector<Pxd_ns::IIOUnit*> ASUnits(Pxd_ns::IBaseDevice& Device) {
    std::vector<Pxd_ns::IIOUnit*> Units;
    const uint32_t Count = Device.GetIOUnitCount();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (Pxd_ns::IIOUnit* Unit = Device.GetIOUnitAt(Index))
            Units.push_back(Unit);
    return Units;
}

size_t CollectUnitInputs(Pxd_ns::IBaseDevice& Device, Pxd_ns::IIOUnit& Unit,
                         std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources) {
    size_t Added = 0;
    auto* UnitObject = dynamic_cast<Bo_ns::IBlockObject*>(&Unit);
    if (UnitObject == nullptr)
        return 0;
    for (Pxd_ns::IAudioIDProvider* Provider : DeviceProviders(Device)) {
        if (Provider->GetType() != static_cast<uint32_t>(Pxd_ns::AudioIDBits::UnitIOType) || Provider->IsOutput() ||
            Provider->IsHidden() || !LiesBelow(Provider->GetProviderBlockObject(), UnitObject))
            continue;
        AppendIDs(*Provider, Sources, Added);
    }
    return Added;
}

bool ASIsStereo(Pxd_ns::TAudioID& ID) {
    return ID.GetFormat() == 1;
}

std::vector<Pxd_ns::IVirtualMixer*> ASMixers(Pxd_ns::IBaseDevice& Device) {
    std::vector<Pxd_ns::IVirtualMixer*> Mixers;
    const uint32_t Count = Device.GetVirtualMixerCount();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (Pxd_ns::IVirtualMixer* Mixer = Device.GetVirtualMixerAt(Index))
            Mixers.push_back(Mixer);
    return Mixers;
}

uint32_t ASDeviceNumber(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr ? Device->GetDeviceID() : 0u;
}

UnicodeString ASDeviceName(Pxd_ns::IBaseDevice* Device) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

Pxd_ns::IBaseDevice* ASTalkbackDevice(Pxd_ns::IPXProject* Project) {
    Pxd_ns::IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = dynamic_cast<Pxd_ns::IGlobalData*>(Global);
    Pxd_ns::ITalkbackSystem* Talkback = Data != nullptr ? Data->GetTalkbackSystem() : nullptr;
    return Talkback != nullptr ? Talkback->GetMatrixDevice() : nullptr;
}

} // namespace Editorframes_ns
