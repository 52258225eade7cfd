// TBaseDevice: its consoles as the units and mixers ask for them, its virtual mixers, mixer snapshots and snapshot
// channels, its snapshot positions and channel set-ups, and its step before a hardware-database update.
#include "VAQPXData/Devices/BaseDevice.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Base/PXClassIDs.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t DeviceMixersWarning = 0x2003;
// The default a constant lookup answers when nothing defines the constant, and the unset value.
constexpr int32_t DeviceMixersUndefined = ConstNotFoundValue;
constexpr int32_t MaxChannelSetups = 256;
constexpr int32_t MaxMixerSnapshots = 65535;
constexpr uint32_t NoFreeMixerNumber = 255;

IGlobalData* GlobalDataOfDevice(TBaseDevice& Device) {
    IPXProject* Project = Device.GetProject();
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    return Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
}

ISnapshotPosition* PositionOf(IBlockObject* Element) {
    return Element != nullptr ? dynamic_cast<ISnapshotPosition*>(Element) : nullptr;
}

} // namespace

// ---- consoles

void TBaseDevice::BuildNets(IIOUnit* Unit) {
    FConsoleNets.BuildNets(Unit);
}

IConsoleNet* TBaseDevice::FindConsoleNetOfUnit(IIOUnit* Unit) {
    if (Unit == nullptr)
        return nullptr;
    FConsoleNets.EnsureBuilt();
    if (IConsoleNet* Own = FConsoleNets.FindNetOfUnit(Unit))
        return Own;
    const uint32_t ID = Unit->GetUnitBlockID();
    for (uint32_t Index = 0, Count = FConsoleNets.Size(); Index < Count; ++Index) {
        TConsoleNet* Net = FConsoleNets.NetAt(Index);
        IIOUnit* Console = Net != nullptr ? Net->GetConsoleUnit() : nullptr;
        if (Console == nullptr)
            continue;
        TObjectsList Mounted(nullptr, u"BDConNetOfUnit");
        if (Net->CollectMountedUnits(Console, Mounted, true) != 0 && Mounted.HasID(ID))
            return Net;
    }
    return nullptr;
}

uint32_t TBaseDevice::CountMixerConsoles(uint8_t Mixer) {
    FConsoleNets.EnsureBuilt();
    uint32_t Count = 0;
    for (uint32_t Index = 0, Size = FConsoleNets.Size(); Index < Size; ++Index)
        if (TConsoleNet* Net = FConsoleNets.NetAt(Index); Net != nullptr && Net->GetMixerID() == Mixer)
            ++Count;
    return Count;
}

IConsoleNet* TBaseDevice::GetMixerConsole(uint8_t Mixer, uint32_t Index) {
    FConsoleNets.EnsureBuilt();
    for (uint32_t At = 0, Size = FConsoleNets.Size(); At < Size; ++At)
        if (TConsoleNet* Net = FConsoleNets.NetAt(At); Net != nullptr && Net->GetMixerID() == Mixer)
            if (Index-- == 0)
                return Net;
    return nullptr;
}

// ---- virtual mixers and snapshots

IVirtualMixer* TBaseDevice::AddVirtualMixer() {
    // The mixers added in sequence are numbered 0, 1, 2, ...; after a mixer in the middle went, that number may
    // be taken: the lowest free one is given then, so that no two mixers share a number.
    uint32_t Number = FVirtualMixers.Size();
    if (Number >= NoFreeMixerNumber || FVirtualMixers.GetByIDFast(Number) != nullptr) {
        Number = 0;
        while (Number < NoFreeMixerNumber && FVirtualMixers.GetByIDFast(Number) != nullptr)
            ++Number;
        if (Number >= NoFreeMixerNumber)
            return nullptr;
    }
    // Without the mixer class registered no mixer can be made: the device stays without one.
    const TVAQClassID* MixerClass = FindPXClassID("TVirtualMixer");
    if (MixerClass == nullptr || !GetClassBroker()->IsRegistered(MixerClass)) {
        Vaqinfo_ns::InfoFormatter().Print(DeviceMixersWarning, u"Device %s: no virtual mixer can be made", GetName());
        return nullptr;
    }
    if (IUndoManager* Undo = FVirtualMixers.GetUndoManager())
        Undo->SaveObject(&FVirtualMixers, u"Add VMixer", u"", u"");
    IBlockObject* Element = FVirtualMixers.Add(InvalidIndex);
    if (Element == nullptr)
        return nullptr;
    Element->ClearID();
    Element->SetID(Number, sidNotify);
    UpdateMixerSnapshotChannels();
    auto* Mixer = dynamic_cast<IVirtualMixer*>(Element);
    // Its defaults need the number it was given.
    if (Mixer != nullptr)
        Mixer->InitNewMixer();
    return Mixer;
}

void TBaseDevice::UpdateMixerSnapshotChannels() {
    const uint32_t Mixers = FVirtualMixers.Size();
    for (uint32_t Index = 0, Count = FSnapshotChannels.Size(); Index < Count; ++Index)
        if (auto* Channel = dynamic_cast<IMixerSnapshotChannel*>(FSnapshotChannels.GetByIndex(Index)))
            Channel->ResizeChannelIDs(Mixers);
}

void TBaseDevice::ResizeMixerSnapshots() {
    auto& Log = Vaqinfo_ns::InfoFormatter();
    int32_t Limit = GetConst(u"RESOURCE.MAX_MIXER_SNAPSHOTS", nullptr, DeviceMixersUndefined, 0);
    // A database or constants table without the limit must not cost a loaded project its snapshots.
    if (Limit == DeviceMixersUndefined || Limit == UndefinedConstValue) {
        Log.Print(DeviceMixersWarning, u"Device %s: RESOURCE.MAX_MIXER_SNAPSHOTS undefined, %u snapshots kept",
                  GetName(), FMixerSnapshots.Size());
        return;
    }
    if (Limit > MaxMixerSnapshots) {
        Log.Print(DeviceMixersWarning, u"Device %s: RESOURCE.MAX_MIXER_SNAPSHOTS %d taken as %d", GetName(), Limit,
                  MaxMixerSnapshots);
        Limit = MaxMixerSnapshots;
    }
    const auto Wanted = static_cast<uint32_t>(std::max(Limit, 0));
    // Without the snapshot class registered no snapshot can be made: the list stays as it is.
    const TVAQClassID* SnapshotClass = FindPXClassID("TMixerSnapshot");
    if (FMixerSnapshots.Size() < Wanted && (SnapshotClass == nullptr || !GetClassBroker()->IsRegistered(SnapshotClass)))
        return;
    while (FMixerSnapshots.Size() < Wanted)
        if (FMixerSnapshots.Add(InvalidIndex) == nullptr)
            break;
    while (FMixerSnapshots.Size() > Wanted)
        FMixerSnapshots.Delete(InvalidIndex);
    FMixerSnapshots.RecalcIDs(1);
}

void TBaseDevice::InitSnapshotPositions() {
    if (IGlobalData* Global = GlobalDataOfDevice(*this))
        Global->InitSnapshotTypes();
    if (FSnapshotPositions.GetByIDFast(1) == nullptr) {
        if (GetProject() != nullptr)
            if (IUndoManager* Undo = FSnapshotPositions.GetUndoManager())
                Undo->SaveObject(&FSnapshotPositions, u"Init SnapshotChannelPos", u"", u"");
        IBlockObject* Element = FSnapshotPositions.Add(InvalidIndex);
        if (Element != nullptr) {
            Element->SetID(1, sidNotify);
            if (ISnapshotPosition* Position = PositionOf(Element))
                Position->AllowAll();
        }
    }
    const int32_t Setups = std::clamp(GetConst(u"RESOURCE.MAX_CHANNEL_SETUPS", nullptr, 0, 0), 0, MaxChannelSetups);
    for (int32_t Number = 0; Number < Setups; ++Number)
        RebuildChannelSetup(static_cast<uint8_t>(Number));
    ResizeMixerSnapshots();
    UpdateMixerSnapshotChannels();
}

// ---- snapshot positions and channel set-ups

ISnapshotPosition* TBaseDevice::GetSnapshotPosition(uint32_t TypeID) {
    if (ISnapshotPosition* Found = PositionOf(FSnapshotPositions.GetByIDFast(TypeID)))
        return Found;
    // Undone, the list loses the position again.
    if (GetProject() != nullptr)
        if (IUndoManager* Undo = FSnapshotPositions.GetUndoManager())
            Undo->SaveObject(&FSnapshotPositions, u"Add SnapshotChannelPos", u"", u"");
    IBlockObject* Element = FSnapshotPositions.Add(InvalidIndex);
    if (Element == nullptr)
        return nullptr;
    Element->SetID(TypeID, sidNotify);
    return PositionOf(Element);
}

void TBaseDevice::RemoveEmptySnapshotPosition(uint32_t TypeID) {
    IBlockObject* Element = FSnapshotPositions.GetByIDFast(TypeID);
    ISnapshotPosition* Position = PositionOf(Element);
    if (Position == nullptr || Position->HasAnyAllowed())
        return;
    // Undone, the position is back with what it allowed before the step.
    if (GetProject() != nullptr)
        if (IUndoManager* Undo = FSnapshotPositions.GetUndoManager())
            Undo->SaveObject(&FSnapshotPositions, u"Remove SnapshotChannelPos", u"", u"");
    FSnapshotPositions.Delete(Element);
}

void TBaseDevice::RebuildChannelSetup(uint8_t Number) {
    std::vector<IPXObject*>& Members = FChannelSetupMembers[Number];
    Members.clear();
    IGlobalData* Global = GlobalDataOfDevice(*this);
    IBOBaseVector* Types = Global != nullptr ? Global->GetSnapshotTypes() : nullptr;
    if (Types == nullptr)
        return;
    for (uint32_t Index = 0, Count = Types->Size(); Index < Count; ++Index) {
        IBlockObject* Type = Types->GetByIndex(Index);
        if (Type == nullptr)
            continue;
        ISnapshotPosition* Position = PositionOf(FSnapshotPositions.GetByIDFast(Type->GetID()));
        if (Position != nullptr && Position->IsSetupAllowed(Number))
            if (auto* Object = dynamic_cast<IPXObject*>(Type))
                Members.push_back(Object);
    }
}

uint32_t TBaseDevice::ListChannelSetupMembers(uint8_t Number, std::vector<IPXObject*>& List) {
    auto Found = FChannelSetupMembers.find(Number);
    if (Found == FChannelSetupMembers.end())
        return 0;
    // A type deleted since the last rebuild is passed over: only the global data's present types are read.
    IGlobalData* Global = GlobalDataOfDevice(*this);
    IBOBaseVector* Types = Global != nullptr ? Global->GetSnapshotTypes() : nullptr;
    auto IsPresent = [Types](IPXObject* Member) {
        if (Types == nullptr)
            return false;
        for (uint32_t Index = 0, Count = Types->Size(); Index < Count; ++Index) {
            IBlockObject* Type = Types->GetByIndex(Index);
            if (Type != nullptr && dynamic_cast<IPXObject*>(Type) == Member)
                return true;
        }
        return false;
    };
    uint32_t Added = 0;
    for (IPXObject* Member : Found->second)
        if (Member != nullptr && IsPresent(Member)) {
            List.push_back(Member);
            ++Added;
        }
    return Added;
}

UnicodeString TBaseDevice::GetChannelSetupMembers(uint8_t Number) {
    UnicodeString Text;
    std::vector<IPXObject*> Members;
    ListChannelSetupMembers(Number, Members);
    for (IPXObject* Member : Members) {
        if (!Text.empty())
            Text += u",";
        Text += Member->AsEditObject()->GetLabel();
    }
    return Text;
}

// ---- the hardware-database update

bool TBaseDevice::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    // The updated parts decide anew whether a wide-screen unit is there.
    FWidescreen = WidescreenUnknown;
    const auto Old = static_cast<uint32_t>(OldVersion);
    const auto New = static_cast<uint32_t>(NewVersion);
    std::map<uint32_t, TObjectsList> Saved;
    std::vector<IIOUnit*> Units;
    for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Unit = GetIOUnitAt(Index))
            Units.push_back(Unit);
    for (IIOUnit* Unit : Units)
        Unit->PatchUnit(Old, New, 1, Saved[Unit->GetUnitBlockID()]);
    HWInfoUpdateChilds(OldVersion, NewVersion);
    for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Unit = GetIOUnitAt(Index))
            Unit->PatchUnit(Old, New, 0, Saved[Unit->GetUnitBlockID()]);
    for (uint32_t Index = 0, Count = FVirtualMixers.Size(); Index < Count; ++Index)
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(FVirtualMixers.GetByIndex(Index)))
            Mixer->BeforeMixerHWInfoUpdate(OldVersion, NewVersion);
    ResizeMixerSnapshots();
    return true;
}

} // namespace Pxd_ns
