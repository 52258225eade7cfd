// TBaseDevice: the talkback system the device hosts as its matrix device, and that system's members by number.
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

ITalkbackSystem* TBaseDevice::GetHostedTalkbackSystem() {
    IPXProject* Project = GetProject();
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    ITalkbackSystem* System = Data != nullptr ? Data->GetTalkbackSystem() : nullptr;
    return System != nullptr && System->GetMatrixDevice() == static_cast<IBaseDevice*>(this) ? System : nullptr;
}

IPXObject* TBaseDevice::FindTalkbackMember(uint32_t ID) {
    ITalkbackSystem* System = GetHostedTalkbackSystem();
    ITalkbackMatrix* Matrix = System != nullptr ? System->GetMatrix() : nullptr;
    Bo_ns::IBOBaseVector* Members = Matrix != nullptr && ID != 0 ? Matrix->GetMembers() : nullptr;
    Bo_ns::IBlockObject* Found = Members != nullptr ? Members->GetByID(ID) : nullptr;
    auto* Member = Found != nullptr ? dynamic_cast<ITalkbackMember*>(Found) : nullptr;
    return Member != nullptr ? Member->AsPXObject() : nullptr;
}

} // namespace Pxd_ns
