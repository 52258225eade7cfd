// TAudioIDProvider: the records, the ids of the channels, the tree of ranges, renumbering and the references.
#include "VAQPXData/Ids/AudioIDProvider.h"

#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

namespace {

std::atomic<int64_t> ProviderInstances{0};

constexpr uint32_t AddrBaseMask = AudioIDBits::AddrMask;
constexpr uint32_t AddrOutputBit = AudioIDBits::OutputBit;
constexpr uint32_t AddrFormatMask = AudioIDBits::FormatMask;
constexpr uint32_t AddrDeviceMask = AudioIDBits::DeviceMask;
constexpr uint32_t RangeSizeMask = AudioIDBits::InfoSizeMask;
constexpr uint32_t RangeTypeMask = AudioIDBits::InfoTypeMask;
// Log codes: renumbering (DEBUG of the message category) and a child that fits nowhere (ERROR).
constexpr uint32_t RenumberLogCode = 0x2006;
constexpr uint32_t PlacementLogCode = 0x2004;

uint32_t RangeChannelCount(uint32_t Format, uint32_t Size) {
    return GetAudioFormatChannels(Format, Size);
}

} // namespace

// ---- construction

TAudioIDProvider::TAudioIDProvider(Bo_ns::IBlockObject* Parent, TAudioIDCreationInfo* Info, uint32_t ID)
    : IVAQClass(&ClassID_TAudioIDProvider), TBlockObject(Parent, ID) {
    ProviderInstances.fetch_add(1, std::memory_order_relaxed);
    for (Bo_ns::IBlockObject* Up = Parent; Up != nullptr && FDevice == nullptr; Up = Up->GetParent())
        FDevice = dynamic_cast<IBaseDevice*>(Up);
    if (Info != nullptr) {
        BeginUpdate(1);
        Init(*Info, ID);
        EndUpdate();
    }
}

Bo_ns::IVAQClass* TAudioIDProvider::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Provider = new TAudioIDProvider(Parent, nullptr, 0);
    ClassInfo = Provider->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Provider);
}

TAudioIDProvider::~TAudioIDProvider() {
    if (FDevice != nullptr)
        if (IAudioProviderIDs* Register = FDevice->GetAudioIDRegister())
            Register->Unregister(this);
    // Going away with its owner is no clearing the project hears of.
    ClearCache();
    LeaveParent();
    ProviderInstances.fetch_sub(1, std::memory_order_relaxed);
    DestroySubRegister();
}

int64_t TAudioIDProvider::GetInstanceCount() noexcept {
    return ProviderInstances.load(std::memory_order_relaxed);
}

int16_t TAudioIDProvider::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](Bo_ns::TBlockFilter* Sub) {
        uint32_t Addr = AddrRecord();
        uint32_t Info = InfoRecord();
        Sub->DoIO(u"DataAddr", Addr);
        Sub->DoIO(u"DataInfo", Info);
        if (Sub->GetState() == Bo_ns::bfsReading) {
            FAddr.store(Addr, std::memory_order_release);
            FInfo.store(Info, std::memory_order_release);
        }
    });
}

void TAudioIDProvider::DoAfterLoading(Bo_ns::TBlockFilter* Filter) {
    TBlockObject::DoAfterLoading(Filter);
    if (FDevice == nullptr || GetType() == 0)
        return;
    if (auto* Parent = dynamic_cast<TAudioIDProvider*>(GetParentProvider())) {
        Parent->UnregisterChild(this);
        Parent->RegisterChild(this);
    }
    if (IAudioProviderIDs* Register = FDevice->GetAudioIDRegister()) {
        Register->Unregister(this);
        Register->Register(this);
    }
}

// ---- helpers

IPXProject* TAudioIDProvider::GetProject() {
    if (auto* Object = dynamic_cast<IPXObject*>(FDevice))
        if (IPXProject* Project = Object->GetProject())
            return Project;
    Bo_ns::IBlockObject* Root = GetRoot();
    return dynamic_cast<IPXProject*>(Root);
}

bool TAudioIDProvider::IsDeviceRoot() {
    return FDevice != nullptr &&
           (FDevice->GetDeviceAudioIDProvider(0) == this || FDevice->GetDeviceAudioIDProvider(1) == this);
}

void TAudioIDProvider::NotifyProject(int32_t Code, intptr_t Param) {
    if (IPXProject* Project = GetProject())
        Project->NotifyChangeCtrl(Code, Param);
}

TAPIDRegister* TAudioIDProvider::EnsureSubRegister() {
    if (TAPIDRegister* Register = FSubRegister.load(std::memory_order_acquire))
        return Register;
    std::lock_guard<std::mutex> Guard(FSubRegisterLock);
    TAPIDRegister* Register = FSubRegister.load(std::memory_order_acquire);
    if (Register == nullptr) {
        Register = new TAPIDRegister(this);
        FSubRegister.store(Register, std::memory_order_release);
    }
    return Register;
}

void TAudioIDProvider::DestroySubRegister() {
    std::lock_guard<std::mutex> Guard(FSubRegisterLock);
    delete FSubRegister.exchange(nullptr, std::memory_order_acq_rel);
}

void TAudioIDProvider::ClearCache() {
    std::vector<std::unique_ptr<TAudioID>> Gone;
    {
        Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 1, "TAudioIDProvider::ClearCache");
        Gone.swap(FCache);
    }
}

void TAudioIDProvider::LeaveParent() {
    if (auto* Parent = dynamic_cast<TAudioIDProvider*>(GetParentProvider()))
        Parent->UnregisterChild(this);
}

// ---- the range

uint32_t TAudioIDProvider::GetOffset() {
    IAudioIDProvider* Parent = GetParentProvider();
    return Parent != nullptr ? (GetAddr() - Parent->GetAddr()) & AddrBaseMask : 0;
}

IAudioIDProvider* TAudioIDProvider::GetParentProvider() {
    Bo_ns::IBlockObject* List = GetParent();
    Bo_ns::IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    auto* Object = dynamic_cast<IPXObject*>(Owner);
    if (Object == nullptr)
        return nullptr;
    TAudioID Direction(IsOutput() ? AddrOutputBit : 0, AudioIDBits::FlagSilent);
    IAudioIDProvider* Parent = Object->GetAudioIDProvider(&Direction);
    return Parent == this ? nullptr : Parent;
}

IAudioProviderIDs* TAudioIDProvider::GetSubRegisterIntf() {
    return GetSubRegister();
}

uint32_t TAudioIDProvider::GetChildCount() {
    TAPIDRegister* Register = GetSubRegister();
    return Register != nullptr ? Register->size() : 0;
}

uint32_t TAudioIDProvider::GetCapacity() {
    TAPIDRegister* Register = GetSubRegister();
    if (Register == nullptr)
        return RangeChannelCount(GetFormat(), GetSize());
    uint32_t Capacity = 0;
    for (uint32_t Index = 0, Count = Register->size(); Index < Count; ++Index) {
        auto* Child = dynamic_cast<TAudioIDProvider*>(Register->at(Index));
        if (Child != nullptr && Child != this)
            Capacity = std::max(Capacity, Child->GetOffset() + Child->GetCapacity());
    }
    return Capacity;
}

UnicodeString TAudioIDProvider::GetTypeName() {
    return GetSignalKindLongName(static_cast<int32_t>(GetType()));
}

UnicodeString TAudioIDProvider::GetText(bool PreferLabel) {
    TAudioID* First = GetAudioID(0);
    return First != nullptr ? First->GetText(PreferLabel, false, false, false) : UnicodeString();
}

TAudioIDCreationInfo TAudioIDProvider::GetCreationInfo() {
    return TAudioIDCreationInfo(GetType(), GetFormat(), GetSize(), IsOutput(), GetAddr(), GetOffset(), 0);
}

bool TAudioIDProvider::SetType(uint32_t Type) {
    if (Type == GetType())
        return false;
    TAudioIDCreationInfo Info = GetCreationInfo();
    Info.SetType(Type);
    Init(Info, GetID());
    return true;
}

bool TAudioIDProvider::SetFormat(uint32_t Format) {
    if (GetType() == 0 || Format == GetFormat())
        return true;
    TAudioIDCreationInfo Info = GetCreationInfo();
    Info.SetFormat(Format);
    Init(Info, GetID());
    return true;
}

// ---- the ids of the channels

IAudioID* TAudioIDProvider::GetAudioIDAt(uint32_t Index) {
    return GetAudioID(Index);
}

TAudioID* TAudioIDProvider::GetAudioID(uint32_t Index) {
    const uint32_t Format = GetFormat();
    // An index past the channel count, or whose address would pass the last address of the 15-bit
    // space (a range read from a file may reach past it) and carry into the output bit, is taken as 0.
    if (Index >= RangeChannelCount(Format, GetSize()) || (AddrRecord() & AddrBaseMask) + Index > AddrBaseMask)
        Index = 0;
    if (FDevice == nullptr) {
        Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 0, "TAudioIDProvider::GetAudioID");
        return Index < FCache.size() ? FCache[Index].get() : nullptr;
    }
    const uint32_t DeviceID = FDevice->GetDeviceID();
    const bool Console = FDevice->GetDeviceKind() == AudioIDBits::ConsoleKind;
    {
        Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 0, "TAudioIDProvider::GetAudioID");
        if (Index < FCache.size() && FCache[Index] != nullptr) {
            TAudioID* Entry = FCache[Index].get();
            const uint32_t Addr = AddrRecord();
            if ((Addr >> 24) == DeviceID && Entry->FProviderAddr == Addr && Entry->FProviderInfo == InfoRecord() &&
                Entry->FOwned.load(std::memory_order_acquire) == TAudioID::OwnedByProvider &&
                (!Console || Entry->FValue == Addr + Index))
                return Entry;
        }
    }
    Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 1, "TAudioIDProvider::GetAudioID");
    if (FCache.size() <= Index)
        FCache.resize(Index + 1);
    if (FCache[Index] == nullptr) {
        FCache[Index] = std::make_unique<TAudioID>(GetProject(), this, AudioIDBits::FlagSilent);
        FCache[Index]->FOwned.store(TAudioID::OwnedByProvider, std::memory_order_release);
    }
    TAudioID* Entry = FCache[Index].get();
    if ((AddrRecord() >> 24) != DeviceID) {
        uint32_t Addr = AddrRecord();
        while (!FAddr.compare_exchange_weak(Addr, (Addr & ~AddrDeviceMask) | (DeviceID << 24),
                                            std::memory_order_acq_rel)) {
        }
    }
    // Also when the range moved or changed its type or size, or a refresh marked the entry stale: its cached
    // records would be stale.
    uint8_t Stale = TAudioID::OwnedStale;
    if (Entry->FOwned.compare_exchange_strong(Stale, TAudioID::OwnedByProvider, std::memory_order_acq_rel) ||
        Entry->FProviderAddr != AddrRecord() || Entry->FProviderInfo != InfoRecord() || Entry->GetFormat() != Format)
        Entry->Reattach(this, DeviceID << 24);
    if (Console)
        Entry->FValue = AddrRecord() + Index;
    return Entry;
}

// ---- the tree of ranges

void TAudioIDProvider::UnregisterChild(TAudioIDProvider* Child) {
    if (TAPIDRegister* Register = GetSubRegister())
        Register->Unregister(Child);
}

void TAudioIDProvider::RegisterChild(TAudioIDProvider* Child) {
    EnsureSubRegister()->Register(Child);
}

void TAudioIDProvider::AllocateChild(TAudioIDProvider* Child, TAudioIDCreationInfo& Info) {
    const auto Type = static_cast<int32_t>(Info.GetType());
    if (HasSignalKindFixedBase(Type)) {
        TAudioIDCreationInfo Fixed(Info);
        Fixed.SetAddr(GetSignalKindFixedBase(Type));
        Child->AssignRange(Fixed, Info.GetType());
        UnregisterChild(Child);
        RegisterChild(Child);
        return;
    }
    if (GetSize() == 0)
        return;
    if (EnsureSubRegister()->PlaceChild(GetAddr(), GetSize(), GetFormat(), Child, Info))
        return;
    // No place inside this range: the child takes none, so it offers no id and is in no register.
    TAudioIDCreationInfo None(Info);
    None.SetType(0);
    Child->AssignRange(None, 0);
    auto* Holder = dynamic_cast<IPXObject*>(Child->GetParent() != nullptr ? Child->GetParent()->GetParent() : nullptr);
    const UnicodeString Text =
        Platform::Format(u"Audio range of %s with %u addresses does not fit into the range 0x%04x-0x%04x (not placed)",
                         Holder != nullptr ? Holder->GetName() : UnicodeString(u"(unknown)"), Info.GetSize(), GetAddr(),
                         GetAddr() + GetSize());
    VAQLog(PlacementLogCode, u"%s", Text);
    if (IPXProject* Project = GetProject())
        if (Bo_ns::TVAQResultInfos* Results = Project->GetResultInfoList())
            if (Bo_ns::IVAQResultInfo* Message = Results->AppendMessage())
                Message->SetMessage(Bo_ns::risWarning, Text);
}

void TAudioIDProvider::AssignRange(IAudioAddr& Info, uint32_t Type) {
    IAudioProviderIDs* DeviceRegister = FDevice != nullptr ? FDevice->GetAudioIDRegister() : nullptr;
    if (DeviceRegister != nullptr)
        DeviceRegister->Unregister(this);
    if (IPXProject* Project = GetProject())
        if (Bo_ns::IUndoManager* Undo = Project->GetProjectUndoManager())
            Undo->SaveObject(this, u"APID AssignRange", UnicodeString(), UnicodeString());
    const uint32_t DeviceID = FDevice != nullptr ? FDevice->GetDeviceID() : 0;
    const uint32_t OldAddr = AddrRecord();
    const uint32_t OldInfo = InfoRecord();
    const uint32_t Addr = (OldAddr & ~(AddrBaseMask | AddrOutputBit | AddrFormatMask | AddrDeviceMask)) |
                          (Info.GetAddr() & AddrBaseMask) | (Info.IsOutput() ? AddrOutputBit : 0) |
                          ((Info.GetFormat() & 0x3) << 22) | (DeviceID << 24);
    const uint32_t NewInfo =
        (OldInfo & ~(RangeSizeMask | RangeTypeMask)) | (Info.GetSize() & RangeSizeMask) | ((Type & 0xFF) << 16);
    FAddr.store(Addr, std::memory_order_release);
    FInfo.store(NewInfo, std::memory_order_release);
    if (DeviceRegister != nullptr && (Type & 0xFF) != 0)
        DeviceRegister->Register(this);
}

void TAudioIDProvider::BeginUpdate(int32_t Mode) {
    if (Mode != 0) {
        if (FUpdateDepth == 0)
            FUpdateMode = Mode;
        ++FUpdateDepth;
        return;
    }
    if (FUpdateDepth > 0)
        --FUpdateDepth;
    if (FUpdateDepth == 0)
        FUpdateMode = 0;
}

std::unique_ptr<TAudioID> TAudioIDProvider::SnapshotFirst() {
    // Built from the records as they are, not through GetAudioID, which would take the device's
    // current id into the records first.
    auto Copy = std::make_unique<TAudioID>(0u, AudioIDBits::FlagSilent);
    if (FDevice == nullptr) {
        Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 0, "TAudioIDProvider::SnapshotFirst");
        if (!FCache.empty() && FCache[0] != nullptr)
            Copy->CopyFields(*FCache[0]);
        Copy->FFlags = AudioIDBits::FlagSilent;
        return Copy;
    }
    const uint32_t Addr = AddrRecord();
    Copy->FValue = FDevice->GetDeviceKind() == AudioIDBits::ConsoleKind ? Addr : Addr & AddrDeviceMask;
    Copy->FProviderAddr = Addr;
    Copy->FProviderInfo = InfoRecord();
    Copy->FProject = GetProject();
    return Copy;
}

void TAudioIDProvider::Init(TAudioIDCreationInfo& Info, uint32_t ID) {
    SetID(ID, 0);
    std::unique_ptr<TAudioID> Previous = SnapshotFirst();
    const bool HadType = Previous->GetType() != 0;
    LeaveParent();
    AssignRange(Info, Info.GetType());
    DestroySubRegister();
    if (GetType() != 0)
        if (auto* Parent = dynamic_cast<TAudioIDProvider*>(GetParentProvider()))
            Parent->AllocateChild(this, Info);
    if (HadType)
        Renumber(*Previous);
    NotifyProject(6, reinterpret_cast<intptr_t>(static_cast<Bo_ns::IBlockObject*>(this)));
}

bool TAudioIDProvider::SetOwnerDevice(IBaseDevice* Device, bool AllocateNow) {
    if (Device == FDevice)
        return false;
    RemoveReferences();
    Clear();
    if (FDevice != nullptr)
        if (IAudioProviderIDs* Register = FDevice->GetAudioIDRegister())
            Register->Unregister(this);
    FDevice = Device;
    SetDeviceID(Device != nullptr ? Device->GetDeviceID() : 0);
    if (Device != nullptr && GetType() != 0)
        if (IAudioProviderIDs* Register = Device->GetAudioIDRegister()) {
            Register->Unregister(this);
            Register->Register(this);
        }
    if (AllocateNow) {
        TAudioIDCreationInfo Info = GetCreationInfo();
        Init(Info, GetID());
    } else if (auto* Parent = dynamic_cast<TAudioIDProvider*>(GetParentProvider())) {
        Parent->UnregisterChild(this);
        Parent->RegisterChild(this);
    }
    return true;
}

void TAudioIDProvider::RemoveReferences() {
    if (FDevice == nullptr || FDevice->IsDeviceDestroying() || FDevice->GetDeviceKind() != AudioIDBits::ConsoleKind ||
        GetType() == 0)
        return;
    if (TAudioID* First = GetAudioID(0))
        FDevice->RemoveAudioID(*First);
}

void TAudioIDProvider::Clear() {
    ClearCache();
    LeaveParent();
    NotifyProject(7, reinterpret_cast<intptr_t>(static_cast<Bo_ns::IBlockObject*>(this)));
}

bool TAudioIDProvider::SetDeviceID(uint8_t ID) {
    if ((AddrRecord() >> 24) == ID)
        return false;
    std::unique_ptr<TAudioID> Previous = SnapshotFirst();
    if (IPXProject* Project = GetProject())
        if (Bo_ns::IUndoManager* Undo = Project->GetProjectUndoManager())
            Undo->SaveObject(this, u"APID SetDeviceID", UnicodeString(), UnicodeString());
    uint32_t Addr = AddrRecord();
    while (!FAddr.compare_exchange_weak(Addr, (Addr & ~AddrDeviceMask) | (static_cast<uint32_t>(ID) << 24),
                                        std::memory_order_acq_rel)) {
    }
    Renumber(*Previous);
    return true;
}

// ---- references

template <class F>
void TAudioIDProvider::CollectIDs(F&& Wanted, std::vector<TAudioID*>& List) {
    IPXProject* Project = GetProject();
    Bo_ns::TValueRegister* Register = ProjectValueRegister(Project, AudioIDBits::AudioIDRegisterNumber);
    if (Register == nullptr)
        return;
    struct TLister : Bo_ns::IValueLister {
        F& Test;
        std::vector<TAudioID*>& Found;
        TLister(F& Test, std::vector<TAudioID*>& Found) : Test(Test), Found(Found) {}
        bool ListValue(Bo_ns::IRegisteredValue* Value) override {
            // The register holds only audio ids; the cast guards against anything else (remembered per kind: a
            // renumbering walks every id of the project).
            if (auto* ID = Bo_ns::MemoCast<TAudioID>(Value); ID != nullptr && Test(*ID))
                Found.push_back(ID);
            return true;
        }
    } Lister(Wanted, List);
    Register->List(Lister);
}

std::vector<TAudioID*> TAudioIDProvider::OwnIDs() {
    std::vector<TAudioID*> Own;
    Vaqutil_ns::TBAutoLock Lock(&FCacheLock, 0, "TAudioIDProvider::OwnIDs");
    for (const auto& Entry : FCache)
        if (Entry != nullptr)
            Own.push_back(Entry.get());
    return Own;
}

void TAudioIDProvider::Renumber(const TAudioID& Previous) {
    if (FUpdateMode == 1)
        return;
    const uint32_t DeviceID = FDevice != nullptr ? FDevice->GetDeviceID() : 0;
    const uint32_t PreviousDevice = Previous.FValue >> 24;
    // The provider's own ids follow the records when they are asked for next.
    const std::vector<TAudioID*> Own = OwnIDs();
    auto IsOwn = [&Own](const TAudioID& ID) { return std::find(Own.begin(), Own.end(), &ID) != Own.end(); };
    std::vector<TAudioID*> Found;
    if (PreviousDevice == DeviceID) {
        CollectIDs(
            [&](const TAudioID& ID) { return ID.FValue != 0 && !IsOwn(ID) && TAudioID::IsSameSource(Previous, ID); },
            Found);
        const uint32_t Format = GetFormat();
        const uint32_t PreviousFormat = (Previous.FProviderAddr >> 22) & 0x3;
        const bool Stereo = Format == 1;
        for (TAudioID* ID : Found) {
            ID->FRefreshHint = this;
            if (ID->GetType() != 63) {
                // The sub-channel is taken as set here: the id's cache may no longer find the moved range.
                uint32_t SubChannel = ID->GetSubChannel();
                if (Format < PreviousFormat) {
                    if (SubChannel >= RangeChannelCount(Format, GetSize())) {
                        ID->SetSubChannel(0);
                        SubChannel = 0;
                    }
                } else if (ID->FPreferredSubChannel != AudioIDBits::NoPreferredSubChannel) {
                    ID->SetSubChannel(ID->FPreferredSubChannel);
                    SubChannel = ID->FPreferredSubChannel;
                }
                if (TAudioID* Target = GetAudioID(SubChannel))
                    ID->AssignValue(*Target);
            } else if (Stereo) {
                if (TAudioID* Target = GetAudioID(ID->GetSubChannel()))
                    ID->AssignValue(*Target);
            } else if (ID->GetAddr() == (Previous.FValue & AddrBaseMask)) {
                if (TAudioID* Target = GetAudioID(0))
                    ID->AssignValue(*Target);
            }
            ID->FRefreshHint = nullptr;
            VAQLog(RenumberLogCode, u"Updating AudioID %08x -> %08x", Previous.FValue, ID->FValue);
        }
    } else {
        CollectIDs(
            [&](const TAudioID& ID) { return ID.FValue != 0 && !IsOwn(ID) && (ID.FValue >> 24) == PreviousDevice; },
            Found);
        for (TAudioID* ID : Found)
            ID->SetDeviceID(static_cast<uint8_t>(DeviceID));
    }
    NotifyProject(8, reinterpret_cast<intptr_t>(static_cast<Bo_ns::IBlockObject*>(this)));
}

void TAudioIDProvider::ListReferences(std::vector<TAudioID*>& List, bool Exact) {
    List.clear();
    TAudioID* First = GetAudioID(0);
    if (First == nullptr)
        return;
    const std::vector<TAudioID*> Own = OwnIDs();
    auto IsOwn = [&Own](const TAudioID& ID) { return std::find(Own.begin(), Own.end(), &ID) != Own.end(); };
    if (Exact)
        CollectIDs([&](const TAudioID& ID) { return !IsOwn(ID) && ID.FValue == First->FValue; }, List);
    else
        CollectIDs([&](const TAudioID& ID) { return !IsOwn(ID) && TAudioID::IsSameChannel(*First, ID); }, List);
}

bool TAudioIDProvider::HasReferences(bool Exact) {
    std::vector<TAudioID*> List;
    ListReferences(List, Exact);
    return !List.empty();
}

void TAudioIDProvider::SetupFromRecord(const TAudioIDOwnerRecord& Record, uint32_t Number) {
    TAudioIDCreationInfo Info(Record.OwnerType, Record.Format, Record.ChannelValue, Record.Flag);
    BeginUpdate(1);
    Init(Info, Number);
    EndUpdate();
}

} // namespace Pxd_ns
