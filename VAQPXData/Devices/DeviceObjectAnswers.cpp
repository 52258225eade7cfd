// TBaseDevice: the answers of the device interface that come from the device's own objects: its processing objects
// by object ID, its fader lists, its system logics, its fader encoders, the deletion of a unit and the removal
// of the references to an audio source.
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;

namespace {

// The system functions of a device's logic.
constexpr uint8_t SystemFunctionKind = 9;

IBlockObject* ElementOf(IBOBaseVector* List, uint32_t ID) {
    return List != nullptr ? List->GetByID(ID) : nullptr;
}

} // namespace

// ---- processing objects by object ID

IFixedProc* TBaseDevice::FindFixedProc(uint32_t ID) {
    IAudio* Audio = GetDeviceAudio();
    IBlockObject* Element = ElementOf(Audio != nullptr ? Audio->GetFixedProcs() : nullptr, ID);
    return Element != nullptr ? dynamic_cast<IFixedProc*>(Element) : nullptr;
}

ILevelDetect* TBaseDevice::FindLevelDetect(uint32_t ID) {
    ILogic* Logic = GetDeviceLogic();
    IBlockObject* Element = ElementOf(Logic != nullptr ? Logic->GetLevelDetects() : nullptr, ID);
    return Element != nullptr ? dynamic_cast<ILevelDetect*>(Element) : nullptr;
}

IFaderCh* TBaseDevice::FindMultiChFaderCh(uint32_t ID) {
    IAudio* Audio = GetDeviceAudio();
    IBlockObject* Element = ElementOf(Audio != nullptr ? Audio->GetFaderChs() : nullptr, ID);
    auto* Channel = Element != nullptr ? dynamic_cast<IFaderCh*>(Element) : nullptr;
    IPXObject* Object = Channel != nullptr ? Channel->GetFaderChPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"MultiChannel"))
        return nullptr;
    return Properties->GetPropValue<uint8_t>(u"MultiChannel") != 0 ? Channel : nullptr;
}

IDownmix* TBaseDevice::FindDownmix(uint32_t ID) {
    IAudio* Audio = GetDeviceAudio();
    IBlockObject* Element = ElementOf(Audio != nullptr ? Audio->GetDownmixes() : nullptr, ID);
    return Element != nullptr ? dynamic_cast<IDownmix*>(Element) : nullptr;
}

// ---- fader lists, system logics and fader encoders

bool TBaseDevice::HasFaderListEntry(int32_t List, uint32_t Number) {
    if (List == 2)
        return Number != 0 && FFaderEncoders.GetByIDFast(Number) != nullptr;
    if (List != 1)
        return false;
    IAudio* Audio = GetDeviceAudio();
    IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr;
    if (Faders == nullptr)
        return false;
    for (uint32_t Index = 0, Count = Faders->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Faders->GetByIndex(Index);
        auto* Fader = Element != nullptr ? dynamic_cast<TFader*>(Element) : nullptr;
        if (Fader != nullptr && Fader->GetItemID() == Number)
            return true;
    }
    return false;
}

uint16_t TBaseDevice::GetSystemLogicAddress(uint32_t Number) {
    ILogic* Logic = GetDeviceLogic();
    ILogicIDProviding* Providing = Logic != nullptr ? Logic->AsLogicIDProviding() : nullptr;
    if (Providing == nullptr)
        return 0;
    for (uint32_t Index = 0, Count = Providing->GetLogicProviderCount(0); Index < Count; ++Index) {
        ILogicProviderID* Provider = Providing->GetLogicProvider(Index, 0);
        if (Provider != nullptr && Provider->GetLogicKind() == SystemFunctionKind &&
            Provider->GetLogicOffset() == Number)
            return Provider->GetAddress();
    }
    return 0;
}

IBlockObject* TBaseDevice::FaderEncoderElement(uint32_t ID) {
    if (ID == 0)
        return nullptr;
    IBlockObject* Found = FFaderEncoders.GetByIDFast(ID);
    if (Found == nullptr) {
        Found = FFaderEncoders.Add(InvalidIndex);
        if (Found == nullptr)
            return nullptr;
        Found->SetID(ID, Bo_ns::sidNotify);
    }
    return Found;
}

IPXObject* TBaseDevice::GetFaderEncoderByNumber(uint32_t Number) {
    IBlockObject* Element = FaderEncoderElement(Number);
    return Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
}

// ---- the units of a unit's composition

bool TBaseDevice::DeleteIOUnit(IIOUnit* Unit) {
    if (Unit == nullptr)
        return false;
    const uint32_t ID = Unit->GetUnitBlockID();
    return GetIOUnit(ID) == Unit && DeleteIOUnit(ID);
}

IIOUnit* TBaseDevice::CreateIOUnit(uint32_t PartType, uint16_t, uint16_t OwnerID, bool, uint16_t BlockID) {
    // The components and sub-units of a package are the stored ones: a package does not make them itself.
    if (OwnerID != 0)
        return nullptr;
    return InsertIOUnit(PartType, BlockID, 0, 0, nullptr, nullptr, nullptr);
}

// ---- the references to an audio source

void TBaseDevice::RemoveAudioID(IAudioID& Removed) {
    if (auto* ID = dynamic_cast<TAudioID*>(&Removed))
        RemoveAudioID(*ID);
}

} // namespace Pxd_ns
