// The registration of the mixer controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the mixer list controllers under their kinds and their user messages; registering again replaces.
void RegisterMixerControllerClasses();

} // namespace Pxd_ns
