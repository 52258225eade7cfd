// TVirtualMixer: which of the device's mixer snapshots it may load, and the two restricted features kept in the
// "AuthGroup" sets of snapshot objects instead of the mixer's own list.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SnapshotsPerMixer = 6;
constexpr uint32_t LoadableFloor = 20;
constexpr uint32_t ChannelSnapshotTypeID = 1;
constexpr int32_t NoFeature = 0x7FFFFFFA;

// The bit set the object's property holds, or null.
TItemIDBits* BitsOf(IBlockObject* Object, std::u16string_view Name) {
    auto* PX = Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
    IVAQPropertyManager* Properties = PX != nullptr ? PX->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(Name, false))
        return nullptr;
    TVAQPropertyData Value;
    if (!Properties->GetPropData(Name, Value))
        return nullptr;
    IVAQClass* Held = Value.AsObject();
    return Held != nullptr ? dynamic_cast<TItemIDBits*>(Held) : nullptr;
}

// Sets or clears the id's bit; whether the set changed.
bool SetIDBit(TItemIDBits* Bits, uint32_t ID, bool On) {
    uint32_t Bit = 0;
    if (Bits == nullptr || !Bits->BitOfID(ID, Bit))
        return false;
    return On ? Bits->SetBit(Bit) : Bits->ClearBit(Bit);
}

bool HasIDBit(TItemIDBits* Bits, uint32_t ID) {
    uint32_t Bit = 0;
    return Bits != nullptr && Bits->BitOfID(ID, Bit) && Bits->IsBitSet(Bit);
}

} // namespace

IBOBaseVector* TVirtualMixer::GetDeviceSnapshots() {
    auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
    return Device != nullptr ? Device->GetMixerSnapshots() : nullptr;
}

void TVirtualMixer::InitSnapshotLoadability() {
    IBOBaseVector* Snapshots = GetDeviceSnapshots();
    IItemIDProvider* Own = GetItemIDProvider();
    if (Snapshots == nullptr || Own == nullptr)
        return;
    const uint32_t Number = GetID();
    const uint32_t Low = SnapshotsPerMixer * Number;
    const uint32_t Above = Number == 0 ? Snapshots->Size() : SnapshotsPerMixer * Number + SnapshotsPerMixer;
    const uint32_t High = std::max(LoadableFloor, Above);
    for (uint32_t Index = 0, Count = Snapshots->Size(); Index < Count; ++Index) {
        IBlockObject* Snapshot = Snapshots->GetByIndex(Index);
        const uint32_t ID = Snapshot != nullptr ? Snapshot->GetID() : 0;
        if (ID > Low && ID <= High)
            SetIDBit(BitsOf(Snapshot, u"LoadableTo"), Own->GetID(), true);
    }
}

IBlockObject* TVirtualMixer::GetChannelSnapshotType() {
    IPXProject* Project = GetProject();
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    IBOBaseVector* Types = Data != nullptr ? Data->GetSnapshotTypes() : nullptr;
    return Types != nullptr ? Types->GetByID(ChannelSnapshotTypeID) : nullptr;
}

bool TVirtualMixer::SetSpecialRestriction(uint32_t Feature, uint32_t Group, bool On) {
    const int32_t SaveMixer = GetConst(u"UserRestrictionFeature.urcSaveMX", nullptr, NoFeature, 0);
    const int32_t SaveChannel = GetConst(u"UserRestrictionFeature.urcSaveCh", nullptr, NoFeature, 0);
    if (SaveMixer != NoFeature && static_cast<uint32_t>(SaveMixer) == Feature) {
        IBOBaseVector* Snapshots = GetDeviceSnapshots();
        bool Changed = false;
        for (uint32_t Index = 0, Count = Snapshots != nullptr ? Snapshots->Size() : 0; Index < Count; ++Index)
            Changed = SetIDBit(BitsOf(Snapshots->GetByIndex(Index), u"AuthGroup"), Group, On) || Changed;
        return Changed;
    }
    if (SaveChannel != NoFeature && static_cast<uint32_t>(SaveChannel) == Feature)
        return SetIDBit(BitsOf(GetChannelSnapshotType(), u"AuthGroup"), Group, On);
    return false;
}

bool TVirtualMixer::GetSpecialRestriction(uint32_t Feature, uint32_t Group) {
    const int32_t SaveMixer = GetConst(u"UserRestrictionFeature.urcSaveMX", nullptr, NoFeature, 0);
    const int32_t SaveChannel = GetConst(u"UserRestrictionFeature.urcSaveCh", nullptr, NoFeature, 0);
    if (SaveMixer != NoFeature && static_cast<uint32_t>(SaveMixer) == Feature) {
        IBOBaseVector* Snapshots = GetDeviceSnapshots();
        IBlockObject* First = Snapshots != nullptr ? Snapshots->GetByID(1) : nullptr;
        return HasIDBit(BitsOf(First, u"AuthGroup"), Group);
    }
    if (SaveChannel != NoFeature && static_cast<uint32_t>(SaveChannel) == Feature)
        return HasIDBit(BitsOf(GetChannelSnapshotType(), u"AuthGroup"), Group);
    return false;
}

} // namespace Pxd_ns
