// The registration of the audio controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the audio list controllers, the controller of a fixed processing's functions and the controller of a
// multi-channel object's sources under their kinds;
// registering again replaces.
void RegisterAudioControllerClasses();

} // namespace Pxd_ns
