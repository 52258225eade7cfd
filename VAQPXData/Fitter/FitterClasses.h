// RegisterFitterClasses: the creator rows of the Fitter folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the fitter's records to the registrar, in the order of the class-id table.
void RegisterFitterClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
