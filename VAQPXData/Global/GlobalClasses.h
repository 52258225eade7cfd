// RegisterGlobalClasses: the creator rows of the Global folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the global data node and the project-wide objects to the registrar, in the order of the class-id
// table.
void RegisterGlobalClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
