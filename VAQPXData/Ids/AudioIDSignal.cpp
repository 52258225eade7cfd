// TAudioID: the signal an audio id refers to: its source device, the providing range found for the value, and what
// that range says of the signal (direction, type code, format).
#include "VAQPXData/Ids/AudioID.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t AddrOutputBit = 0x8000;
constexpr uint32_t FormatShift = 22;
constexpr uint32_t InfoTypeShift = 16;

} // namespace

IPXProject* TAudioID::GetAudioProject() {
    Bo_ns::IBlockObject* Owner = GetParent();
    if (Owner == nullptr)
        return nullptr;
    Bo_ns::IBlockObject* Root = Owner->GetRoot();
    return dynamic_cast<IPXProject*>(Root != nullptr ? Root : Owner);
}

IBaseDevice* TAudioID::GetSourceDevice() {
    const uint32_t DeviceID = GetValue() >> 24;
    if (DeviceID == 0)
        return nullptr;
    IPXProject* Project = GetAudioProject();
    return Project != nullptr ? Project->GetDeviceByID(DeviceID) : nullptr;
}

void TAudioID::Refresh(IAudioIDProvider* Provider) {
    IBaseDevice* Device = GetSourceDevice();
    FSourceDeviceKind = Device != nullptr ? static_cast<uint8_t>(Device->GetDeviceKind()) : 0;
    if (Provider == nullptr && Device != nullptr)
        Provider = Device->FindAudioIDProvider(GetValue());
    FProviderInfo = Provider != nullptr ? Provider->GetInfoRecord() : 0;
    FProviderAddr = Provider != nullptr ? Provider->GetAddrRecord() : 0;
}

void TAudioID::Reattach(IAudioIDProvider* Provider, uint32_t Value) {
    // Directly: no notification and no undo step.
    if (Value != 0)
        FValue = Value;
    Refresh(Provider);
}

bool TAudioID::IsOutput() {
    return (GetValue() & AddrOutputBit) != 0;
}

int32_t TAudioID::GetType() {
    return GetValue() == 0 ? 0 : static_cast<int32_t>((FProviderInfo >> InfoTypeShift) & 0xFF);
}

uint32_t TAudioID::GetFormat() {
    return (FProviderAddr >> FormatShift) & 0x3;
}

} // namespace Pxd_ns
