// RegisterProjectClasses: the creator rows of the Project folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the project root, its history entries and location names to the registrar, in the order of the
// class-id table.
void RegisterProjectClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
