// The registration of the device controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the device, device-link, ports tree and control link controllers under their kinds; registering again
// replaces.
void RegisterDevicesControllerClasses();

} // namespace Pxd_ns
