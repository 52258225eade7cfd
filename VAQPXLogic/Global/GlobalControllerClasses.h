// The registration of the controllers of the project-wide data with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the controllers of this folder under their kinds; registering again replaces.
void RegisterGlobalControllerClasses();

} // namespace Pxd_ns
