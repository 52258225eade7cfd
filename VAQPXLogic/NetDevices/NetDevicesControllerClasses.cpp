// The network device list's controller class, registered with the program's controller factory.
#include "VAQPXLogic/NetDevices/NetDevicesControllerClasses.h"

#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterNetDevicesControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(EditControllerNetDeviceInfosKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerNetDeviceInfos(Container, Init);
                                            });
}

} // namespace Pxd_ns
