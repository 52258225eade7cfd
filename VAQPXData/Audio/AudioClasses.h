// RegisterAudioClasses: the creator rows of the Audio folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of DSP processing, faders, fader channels, layers, snapshots and the DSP plug-ins to the registrar, in
// the order of the class-id table.
void RegisterAudioClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
