// RegisterIOClasses: the creator rows of the IO folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of units, channels, GPIO ports, panel parts and routing records to the registrar, in the order of the
// class-id table.
void RegisterIOClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
