// The registration of the pot controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the pot source tree, the global pot, pot control and potentiometer controllers under their kinds;
// registering again replaces.
void RegisterPotsControllerClasses();

} // namespace Pxd_ns
