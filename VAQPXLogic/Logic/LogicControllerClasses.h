// The registration of the logic controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the logic list controllers under their kinds and their user messages; registering again replaces.
void RegisterLogicControllerClasses();

} // namespace Pxd_ns
