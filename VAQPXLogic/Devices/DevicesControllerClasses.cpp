// The device controller classes, registered with the program's controller factory.
#include "VAQPXLogic/Devices/DevicesControllerClasses.h"

#include "VAQPXLogic/Devices/EditControllerControlLink.h"
#include "VAQPXLogic/Devices/EditControllerDevice.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinks.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

namespace {

template <class T>
EC_ns::TVAQEditControllerBase* Make(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
    return new T(Container, Init);
}

} // namespace

void RegisterDevicesControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(DeviceControllerKind, &Make<TEditControllerDevice>);
    Factory.RegisterKind(DeviceLinksControllerKind, &Make<TEditControllerDeviceLinks>);
    Factory.RegisterKind(PortsTreeControllerKind, &Make<TEditControllerDeviceLinkPortsTree>);
    Factory.RegisterKind(ControlLinkControllerKind, &Make<TEditControllerControlLink>);
}

} // namespace Pxd_ns
