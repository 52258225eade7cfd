// The registration of the consoles and console unit controllers with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Enters the kinds of the consoles controller and the console unit controller in the factory.
void RegisterConsolesControllerClasses();

} // namespace Pxd_ns
