// RegisterMixerClasses: the creator rows of the Mixer folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the virtual mixer's objects: timers, automix groups, selectors, output functions, talkback members,
// pots, buses, routing and snapshots to the registrar, in the order of the class-id table.
void RegisterMixerClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
