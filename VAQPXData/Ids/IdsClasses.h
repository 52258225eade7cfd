// RegisterIdsClasses: the creator rows of the Ids folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the id values, provider ids and providers to the registrar, in the order of the class-id table.
void RegisterIdsClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
