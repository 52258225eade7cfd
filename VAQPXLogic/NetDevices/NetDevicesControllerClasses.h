// The registration of the network device list's controller class with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers this folder's controller classes with TPXCtrlFactory under their kinds; registering again replaces.
void RegisterNetDevicesControllerClasses();

} // namespace Pxd_ns
