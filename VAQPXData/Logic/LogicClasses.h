// RegisterLogicClasses: the creator rows of the Logic folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of logic objects, scripts, monitor sets and pot controls to the registrar, in the order of the
// class-id table.
void RegisterLogicClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
