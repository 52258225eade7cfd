// The registration of the script controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the script controllers under their kinds and their user messages; registering again replaces.
void RegisterScriptsControllerClasses();

} // namespace Pxd_ns
