// Id localisation of the id values (audio, logic and pot ids): what each id does when the id-localising pass
// meets it after its holder was copied into another device, and the provider lookups it needs.
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"

#include "VAQData/Core/BlockObject.h"

namespace Pxd_ns {

namespace {

// The project at the root of the owner's tree, or null.
IPXProject* RootProjectOf(Bo_ns::IBlockObject* Owner) {
    Bo_ns::IBlockObject* Root = Owner;
    for (Bo_ns::IBlockObject* Up = Owner; Up != nullptr; Up = Up->GetParent())
        Root = Up;
    return Root != nullptr ? dynamic_cast<IPXProject*>(Root) : nullptr;
}

// The nearest device among the object and its parents: an object that is a device, or a project
// object whose own device is set.
IBaseDevice* DeviceAbove(Bo_ns::IBlockObject* Object) {
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent()) {
        if (auto* Device = dynamic_cast<IBaseDevice*>(Up))
            return Device;
        if (auto* PXObject = dynamic_cast<IPXObject*>(Up))
            if (IBaseDevice* Device = PXObject->GetDevice())
                return Device;
    }
    return nullptr;
}

// A device's number: its block ID (0 when it is no block object).
uint32_t DeviceNumber(IBaseDevice* Device) {
    auto* Block = Device != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Device) : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

// The allocation that answers for ids of the device, or with none the project's own.
IAllocProvider* AllocationOf(IPXProject* Project, IBaseDevice* Device) {
    if (Device != nullptr)
        return dynamic_cast<IAllocProvider*>(Device);
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->GetAllocProvider() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TAudioID

bool TAudioID::LocalizeID(void*) {
    RefreshOrMarkStale();
    return false;
}

bool TAudioID::LocalizeIDAlt(void*) {
    RefreshOrMarkStale();
    return false;
}

// ---------------------------------------------------------------------------------------------
// TLogicID

IPXProject* TLogicID::GetProject() {
    IPXProject* Project = RootProjectOf(GetParent());
    return Project != nullptr ? Project : FProject;
}

IBaseDevice* TLogicID::GetDevice() {
    IPXProject* Project = GetProject();
    const uint8_t Number = GetDeviceNumber();
    return Project != nullptr && Number != 0 ? Project->GetDeviceByID(Number) : nullptr;
}

ILogicProviderID* TLogicID::GetProvider() {
    IPXProject* Project = GetProject();
    if (Project == nullptr || GetAddress() == 0)
        return nullptr;
    IBaseDevice* Device = nullptr;
    if (GetDeviceNumber() != 0) {
        Device = GetDevice();
        if (Device == nullptr)
            return nullptr;
    }
    IAllocProvider* Allocation = AllocationOf(Project, Device);
    return Allocation != nullptr ? Allocation->GetLPIDByAddr(GetAddress()) : nullptr;
}

uint8_t TLogicID::GetKind() {
    if (GetAddress() == 0)
        return 0;
    ILogicProviderID* Provider = GetProvider();
    return Provider != nullptr ? Provider->GetLogicKind() : 31;
}

IVirtualMixer* TLogicID::GetVirtualMixer(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        Provider = GetProvider();
    IPXObject* Owner = Provider != nullptr ? Provider->GetOwner() : nullptr;
    IBaseDevice* Device = GetDevice();
    for (Bo_ns::IBlockObject* Up = Owner != nullptr ? Owner->AsBlockObject() : nullptr; Up != nullptr;
         Up = Up->GetParent()) {
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Up))
            return Mixer;
        if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Up); Child != nullptr && Device != nullptr)
            if (IVirtualMixer* Mixer = Device->GetVirtualMixer(Child->GetMixerID()))
                return Mixer;
    }
    return nullptr;
}

IBaseDevice* TLogicID::FindOwnerDevice() {
    return DeviceAbove(GetParent());
}

bool TLogicID::LocalizeID(void*) {
    const uint32_t Target = DeviceNumber(FindOwnerDevice());
    if (Target == 0 || Target > 0xFF)
        return false;
    ILogicProviderID* Provider = GetProvider();
    const uint8_t Kind = GetAddress() == 0 ? 0 : (Provider != nullptr ? Provider->GetLogicKind() : 31);
    const uint32_t Value = GetValue();
    if (Kind == 9)
        return SetValue((Value & 0x00FFFFFF) | (Target << 24));
    if (Kind != 10)
        return false;
    // A mixer function moves to the owner device's mixer with the same number: that mixer's logic
    // block base plus the function number.
    IVirtualMixer* Source = GetVirtualMixer(Provider);
    IBaseDevice* OwnerDevice = FindOwnerDevice();
    IVirtualMixer* Mixer = Source != nullptr ? OwnerDevice->GetVirtualMixer(Source->GetMixerNumber()) : nullptr;
    ILogicProviderID* First = Mixer != nullptr ? Mixer->GetFirstLogicProvider() : nullptr;
    if (First == nullptr)
        return false;
    const uint32_t Address = static_cast<uint16_t>(First->GetLogicBase() + Provider->GetLogicOffset());
    return SetValue((Target << 24) | (Value & 0x00FF0000) | Address);
}

bool TLogicID::LocalizeSystemID() {
    const uint32_t Target = DeviceNumber(FindOwnerDevice());
    if (Target == 0 || Target > 0xFF || GetAddress() >= 31)
        return false;
    return SetValue((GetValue() & 0x00FFFFFF) | (Target << 24));
}

// ---------------------------------------------------------------------------------------------
// TPotID

bool TPotID::SetDeviceID(uint8_t ID) {
    if (ID == GetDeviceID())
        return false;
    return SetValue((GetValue() & 0x00FFFFFF) | (uint32_t{ID} << 24));
}

bool TPotID::LocalizeID(void*) {
    const uint32_t Target = DeviceNumber(GetOwnerDevice());
    if (Target == 0 || Target > 0xFF)
        return false;
    const int32_t Kind = GetKind();
    if (Kind < 16 || Kind > 19)
        return false;
    return SetDeviceID(static_cast<uint8_t>(Target));
}

} // namespace Pxd_ns
