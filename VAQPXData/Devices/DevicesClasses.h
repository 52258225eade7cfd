// RegisterDevicesClasses: the creator rows of the Devices folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of devices, their audio section, users, console nets, links and web configurations to the registrar,
// in the order of the class-id table.
void RegisterDevicesClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
