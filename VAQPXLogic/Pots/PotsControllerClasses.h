// The registration of the pot controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the pot source tree and the global pot controller under their kinds; registering again replaces.
void RegisterPotsControllerClasses();

} // namespace Pxd_ns
