// TAPIDRegister: placement of ranges, the provider of an id, the range list and the id export lines.
#include "VAQPXData/Ids/APIDRegister.h"

#include "Platform/Format.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"

#include <algorithm>

namespace Pxd_ns {

namespace {

// Rounds up to a multiple of Step (Step 0: unchanged); saturates far above any address.
uint64_t RoundUpToStep(uint64_t Value, uint32_t Step) noexcept {
    if (Step == 0)
        return Value;
    return (Value + Step - 1) / Step * Step;
}

bool IsExcludedPlace(const std::vector<uint32_t>* Excluded, uint64_t Start) {
    return Excluded != nullptr && std::find(Excluded->begin(), Excluded->end(), Start) != Excluded->end();
}

// The addresses a range answers for: its channel count, its size for a base-address range.
uint32_t RangeSpanOf(IAudioIDProvider* Provider) {
    return GetAudioFormatChannels(Provider->GetFormat(), Provider->GetSize());
}

bool RangePlacesBefore(IAudioIDProvider* A, IAudioIDProvider* B) {
    const uint32_t BaseA = A->GetAddr();
    const uint32_t BaseB = B->GetAddr();
    if (BaseA != BaseB)
        return BaseA < BaseB;
    return A->GetSize() > B->GetSize();
}

const char16_t* DirectionText(uint32_t Value) noexcept {
    return (Value & 0x8000) != 0 ? u"OUT" : u"IN";
}

} // namespace

void TAPIDRegister::erase(IAudioIDProvider* Provider) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TPXProviderIDs<T>::erase");
    auto& Items = ItemsUnlocked();
    auto Found = std::find(Items.begin(), Items.end(), Provider);
    if (Found != Items.end())
        Items.erase(Found);
}

void TAPIDRegister::Register(IAudioIDProvider* Provider) {
    if (Provider == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TAPIDRegister::Register");
    ItemsUnlocked().push_back(Provider);
}

void TAPIDRegister::Unregister(IAudioIDProvider* Provider) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TAPIDRegister::Unregister");
    auto& Items = ItemsUnlocked();
    auto Found = std::find(Items.begin(), Items.end(), Provider);
    if (Found != Items.end())
        Items.erase(Found);
}

std::vector<IAudioIDProvider*> TAPIDRegister::Snapshot() {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TAPIDRegister::Snapshot");
    auto& Items = ItemsUnlocked();
    return std::vector<IAudioIDProvider*>(Items.begin(), Items.end());
}

void TAPIDRegister::SortForPlacement() {
    // Ranges placed one after the other mostly come in order: a register in placement order already is left
    // as it stands, so that each placement costs a walk rather than a sort of all ranges.
    {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "TAPIDRegister::SortForPlacement");
        auto& Items = ItemsUnlocked();
        if (std::is_sorted(Items.begin(), Items.end(), &RangePlacesBefore))
            return;
    }
    DoSort(&RangePlacesBefore);
}

bool TAPIDRegister::FindFreeAddr(uint32_t& Start, uint32_t Size, const std::vector<uint32_t>* Excluded) {
    uint64_t Place = RoundUpToStep(Start, Size);
    {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "TAPIDRegister::FindFreeAddr");
        for (IAudioIDProvider* Range : ItemsUnlocked()) {
            if (Place >= AddressLimit)
                break;
            const uint64_t Begin = Range->GetAddr();
            const uint64_t End = Begin + Range->GetSize();
            if (End < Place)
                continue;
            if (Place + Size <= Begin && !IsExcludedPlace(Excluded, Place))
                break;
            Place = RoundUpToStep(End, Size);
        }
    }
    while (IsExcludedPlace(Excluded, Place) && Place + Size < AddressLimit)
        Place += Size == 0 ? 1 : Size;
    Start = static_cast<uint32_t>(std::min<uint64_t>(Place, UINT32_MAX));
    return Place + Size <= AddressLimit && Place < AddressLimit;
}

IAudioIDProvider* TAPIDRegister::FindProvider(IAudioID* ID) {
    IBaseDevice* Device = ID != nullptr ? ID->GetSourceDevice() : nullptr;
    IAudioProviderIDs* Register = Device != nullptr ? Device->GetAudioIDRegister() : nullptr;
    return Register != nullptr ? Register->FindProviderOf(ID->GetAudioIDValue()) : nullptr;
}

IAudioIDProvider* TAPIDRegister::FindProviderOf(uint32_t Value) {
    const uint32_t Address = Value & 0x7FFF;
    const bool Output = (Value & 0x8000) != 0;
    IAudioIDProvider* Candidate = nullptr;
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TAPIDRegister::FindProvider");
    for (IAudioIDProvider* Range : ItemsUnlocked()) {
        if (Range->IsOutput() != Output)
            continue;
        const uint32_t Base = Range->GetAddr();
        if (Address < Base || Address - Base >= RangeSpanOf(Range))
            continue;
        if (Candidate == nullptr || Range->GetSize() <= Candidate->GetSize())
            Candidate = Range;
        if (Candidate->GetFormat() != AudioIDBits::BaseAddrRangeFormat)
            return Candidate;
    }
    return Candidate;
}

bool TAPIDRegister::PlaceChild(uint32_t ParentBase, uint32_t ParentSize, uint32_t, TAudioIDProvider* Child,
                               TAudioIDCreationInfo& Info) {
    erase(static_cast<IAudioIDProvider*>(Child));
    SortForPlacement();
    const uint64_t ParentEnd = static_cast<uint64_t>(ParentBase) + ParentSize;
    const uint32_t Size = Info.GetSize();
    uint64_t Place = 0;
    bool Fits = false;
    if (Info.IsUnitIO()) {
        Place = static_cast<uint64_t>(ParentBase) + Info.GetOffset();
        Fits = Place + Size <= ParentEnd && Place + Size <= AddressLimit;
    } else {
        uint32_t Start = ParentBase;
        Fits = FindFreeAddr(Start, Size, nullptr) && Start + static_cast<uint64_t>(Size) <= ParentEnd;
        Place = Start;
    }
    TAudioIDCreationInfo Placed(Info);
    Placed.SetAddr(static_cast<uint32_t>(Place & 0x7FFF));
    if (!Fits)
        return false;
    Child->AssignRange(Placed, Placed.GetType());
    push_back(Child);
    return true;
}

void TAPIDRegister::UpdateDeviceID(uint8_t ID) {
    for (IAudioIDProvider* Provider : Snapshot())
        Provider->SetDeviceID(ID);
}

void TAPIDRegister::GetRanges(bool Output, std::vector<TAPIDRangeNodeData>& List) {
    auto* Device = dynamic_cast<IBaseDevice*>(FOwner);
    uint64_t RunningEnd = 0;
    for (IAudioIDProvider* Provider : Snapshot()) {
        if (Provider->IsOutput() != Output)
            continue;
        IAudioIDProvider* Parent = Provider->GetParentProvider();
        if (Parent == nullptr || Parent->GetParentProvider() != nullptr)
            continue;
        const uint32_t Base = Provider->GetAddr();
        if (Base > RunningEnd)
            List.push_back(
                {Device, 0, static_cast<uint32_t>(RunningEnd), static_cast<uint32_t>(Base - RunningEnd), {}});
        List.push_back({Device, Provider->GetType(), Base, Provider->GetSize(), {}});
        RunningEnd = static_cast<uint64_t>(Base) + Provider->GetSize();
    }
}

UnicodeString TAPIDRegister::DeviceName() {
    auto* Named = dynamic_cast<IPXObject*>(FOwner);
    return Named != nullptr ? Named->GetName() : UnicodeString();
}

namespace {

// Channel 0's id of every provider, sorted by value.
std::vector<IAudioID*> FirstIDsSortedByValue(const std::vector<IAudioIDProvider*>& Providers) {
    std::vector<IAudioID*> IDs;
    for (IAudioIDProvider* Provider : Providers)
        if (IAudioID* ID = Provider->GetAudioIDAt(0))
            IDs.push_back(ID);
    std::stable_sort(IDs.begin(), IDs.end(),
                     [](IAudioID* A, IAudioID* B) { return A->GetAudioIDValue() < B->GetAudioIDValue(); });
    return IDs;
}

} // namespace

void TAPIDRegister::WriteIDList(std::vector<UnicodeString>& Lines) {
    Lines.push_back(u"\n[Audio." + DeviceName() + u"]");
    for (IAudioID* ID : FirstIDsSortedByValue(Snapshot()))
        Lines.push_back(Platform::Format(u"0x%08x=%s", ID->GetAudioIDValue(), ID->GetText(true, false, false, true)));
}

void TAPIDRegister::WriteIDDetails(std::vector<UnicodeString>& Lines) {
    Lines.push_back(u"\n[Audio." + DeviceName() + u"]");
    Lines.push_back(u"; ID = Name;Type;Format;IOUnit;Original Label");
    for (IAudioID* ID : FirstIDsSortedByValue(Snapshot())) {
        const int32_t Type = ID->GetType();
        const uint32_t Format = ID->GetFormat();
        if (HasSignalKindFixedBase(Type) || Format == AudioIDBits::BaseAddrRangeFormat)
            continue;
        const uint32_t Value = ID->GetAudioIDValue();
        const UnicodeString TypeText =
            Type == 63 ? UnicodeString(DirectionText(Value))
                       : Platform::Format(u"%s %s", GetSignalKindShortName(Type), DirectionText(Value));
        Lines.push_back(Platform::Format(u"0x%08x=%s;%s;%s;%s;%s", Value, ID->GetText(true, false, false, true),
                                         TypeText, GetAudioFormatName(Format), ID->GetIOUnitText(), ID->GetHWLabel()));
    }
}

} // namespace Pxd_ns
