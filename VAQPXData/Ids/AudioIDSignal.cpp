// TAudioID: the signal an audio id refers to: its source device, the providing range found for the value, what
// that range says of the signal, the tests of the source channel's I/O type, and sameness of sources.
#include "Platform/Format.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace Pxd_ns {

namespace {

using namespace AudioIDBits;

uint32_t SignalCachedFormat(uint32_t ProviderAddr) noexcept {
    return (ProviderAddr >> FormatShift) & 0x3;
}

int32_t SignalCachedType(uint32_t ProviderInfo) noexcept {
    return static_cast<int32_t>((ProviderInfo >> InfoTypeShift) & 0xFF);
}

// The object that holds a provider: the owner of the provider list that contains it.
Bo_ns::IBlockObject* SignalHolderOf(IAudioIDProvider* Provider) {
    Bo_ns::IBlockObject* Object = Provider->GetProviderBlockObject();
    Bo_ns::IBlockObject* List = Object != nullptr ? Object->GetParent() : nullptr;
    return List != nullptr ? List->GetParent() : nullptr;
}

// Whether a channel-format range holds the value's address with its direction: such a range is the
// one the register's search answers.
bool SignalRangeHolds(IAudioIDProvider* Provider, uint32_t Value) {
    const uint32_t Format = Provider->GetFormat();
    if (Format == BaseAddrRangeFormat || Provider->GetType() == 0 || Provider->IsOutput() != ((Value & OutputBit) != 0))
        return false;
    const uint32_t Base = Provider->GetAddr();
    const uint32_t Address = Value & AddrMask;
    return Address >= Base && Address - Base < GetAudioFormatChannels(Format, Provider->GetSize());
}

} // namespace

IBaseDevice* TAudioID::GetAudioDevice() {
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Device = dynamic_cast<IBaseDevice*>(Up))
            return Device;
        if (auto* Object = dynamic_cast<IPXObject*>(Up))
            return Object->GetDevice();
    }
    return nullptr;
}

IBaseDevice* TAudioID::GetSourceDevice() {
    const uint32_t DeviceID = GetValue() >> DeviceShift;
    if (DeviceID == 0 || FProject == nullptr)
        return nullptr;
    return FProject->GetDeviceByID(DeviceID);
}

IAudioIDProvider* TAudioID::GetProvider() {
    IBaseDevice* Device = GetSourceDevice();
    IAudioProviderIDs* Register = Device != nullptr ? Device->GetAudioIDRegister() : nullptr;
    return Register != nullptr ? Register->FindProviderOf(GetValue()) : nullptr;
}

void TAudioID::Refresh(IAudioIDProvider* Provider) {
    IBaseDevice* Device = GetSourceDevice();
    FSourceDeviceKind = Device != nullptr ? static_cast<uint8_t>(Device->GetDeviceKind()) : 0;
    if (Provider == nullptr && Device != nullptr && FRefreshHint != nullptr &&
        SignalRangeHolds(FRefreshHint, GetValue()))
        Provider = FRefreshHint;
    if (Provider == nullptr && Device != nullptr)
        if (IAudioProviderIDs* Register = Device->GetAudioIDRegister())
            Provider = Register->FindProviderOf(GetValue());
    FProviderInfo = Provider != nullptr ? Provider->GetInfoRecord() : 0;
    FProviderAddr = Provider != nullptr ? Provider->GetAddrRecord() : 0;
    FSourceObject = Provider != nullptr ? SignalHolderOf(Provider) : nullptr;
}

void TAudioID::RefreshOrMarkStale() {
    uint8_t Owned = FOwned.load(std::memory_order_acquire);
    if (Owned == NotOwned)
        Refresh(nullptr);
    else if (Owned == OwnedByProvider)
        FOwned.compare_exchange_strong(Owned, OwnedStale, std::memory_order_acq_rel);
}

void TAudioID::Reattach(IAudioIDProvider* Provider, uint32_t Value) {
    // Directly: no notification and no undo step.
    if (Value != 0)
        FValue = Value;
    Refresh(Provider);
}

IVirtualMixer* TAudioID::GetSourceMixer() {
    for (Bo_ns::IBlockObject* Up = FSourceObject; Up != nullptr; Up = Up->GetParent()) {
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Up))
            return Mixer;
        if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Up)) {
            IBaseDevice* Device = GetSourceDevice();
            return Device != nullptr ? Device->GetVirtualMixer(Child->GetMixerID()) : nullptr;
        }
    }
    return nullptr;
}

UnicodeString TAudioID::GetDescription() {
    IAudioIDProvider* Provider = GetProvider();
    IAudioID* First = Provider != nullptr ? Provider->GetAudioIDAt(0) : nullptr;
    return First != nullptr ? First->GetText(true, false, false, false) : UnicodeString();
}

// ---- the source channel

int32_t TAudioID::SourceIOType() {
    auto* Channel = CachedCast<IPXChannel>(FSourceObject);
    return Channel != nullptr ? Channel->GetIOType() : -1;
}

bool TAudioID::HasIOType11() {
    return SourceIOType() == 11;
}

bool TAudioID::HasIOType13Or14() {
    const int32_t Type = SourceIOType();
    return Type == 13 || Type == 14;
}

bool TAudioID::HasIOType15Or16() {
    const int32_t Type = SourceIOType();
    return Type == 15 || Type == 16;
}

bool TAudioID::IsConsoleIOType37() {
    return SignalCachedType(FProviderInfo) == UnitIOType && FSourceDeviceKind == ConsoleKind && SourceIOType() == 37;
}

bool TAudioID::IsIOTypeSet(bool WideSet) {
    if (IsOutput() || SignalCachedType(FProviderInfo) != UnitIOType)
        return false;
    if (GetValue() == 0 || FSourceDeviceKind != ConsoleKind)
        return true;
    const int32_t Type = SourceIOType();
    if (Type == 5 || Type == 17 || Type == 39)
        return true;
    return WideSet && (Type == 40 || Type == 41);
}

bool TAudioID::HasHardwareIOType() {
    if (SignalCachedType(FProviderInfo) != UnitIOType)
        return false;
    const int32_t Type = SourceIOType();
    return (Type >= 1 && Type <= 6) || (Type >= 12 && Type <= 23) || (Type >= 29 && Type <= 33) ||
           (Type >= 36 && Type <= 39) || (Type >= 47 && Type <= 50);
}

UnicodeString TAudioID::GetHWLabel() {
    if (!HasHardwareIOType())
        return UnicodeString();
    auto* Channel = dynamic_cast<IPXChannel*>(FSourceObject);
    return Channel != nullptr ? Channel->GetHWLabelText() : UnicodeString();
}

// ---- sameness

bool TAudioID::IsSameSource(const TAudioID& A, const TAudioID& B) noexcept {
    if ((A.FValue >> DeviceShift) != (B.FValue >> DeviceShift))
        return false;
    if ((A.FProviderAddr & (AddrMask | OutputBit)) != (B.FProviderAddr & (AddrMask | OutputBit)))
        return false;
    const bool RangeA = SignalCachedFormat(A.FProviderAddr) == BaseAddrRangeFormat;
    const bool RangeB = SignalCachedFormat(B.FProviderAddr) == BaseAddrRangeFormat;
    if (RangeA && RangeB)
        return B.FValue != 0 && HasSignalKindFixedBase(static_cast<int32_t>(SignalCachedType(B.FProviderInfo)));
    return !RangeA && !RangeB;
}

bool TAudioID::IsSameChannel(const TAudioID& A, const TAudioID& B) noexcept {
    if (!IsSameSource(A, B))
        return false;
    auto SubChannel = [](const TAudioID& ID) {
        return ((ID.FValue & AddrMask) - (ID.FProviderAddr & AddrMask)) & AddrMask;
    };
    auto Highest = [](const TAudioID& ID) {
        const uint32_t Size = ID.FProviderInfo & InfoSizeMask;
        return ID.FValue != 0 && Size != 0 ? Size - 1 : 0;
    };
    if (SignalCachedFormat(A.FProviderAddr) == 0 && SignalCachedFormat(B.FProviderAddr) == 0)
        return SubChannel(A) == SubChannel(B);
    return SubChannel(A) <= Highest(B) || SubChannel(B) <= Highest(A);
}

} // namespace Pxd_ns
