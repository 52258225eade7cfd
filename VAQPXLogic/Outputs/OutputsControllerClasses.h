// The registration of the output-function controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the output-function list and condition controllers under their kinds and their user messages;
// registering again replaces.
void RegisterOutputsControllerClasses();

} // namespace Pxd_ns
