// TThirdPartyDevice: a device of another maker.
#include "VAQPXData/Devices/ThirdPartyDevice.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

TThirdPartyDevice::TThirdPartyDevice(Bo_ns::IBlockObject* Parent) : TUnsupportedDevice(Parent) {
    SetClassInfo(FindPXClassID("TThirdPartyDevice"));
    SetElemName(u"ThirdPartyDev");
}

Bo_ns::IVAQClass* TThirdPartyDevice::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Made = new TThirdPartyDevice(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

} // namespace Pxd_ns
