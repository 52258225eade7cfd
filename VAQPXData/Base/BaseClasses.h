// RegisterBaseClasses: the creator rows of the Base folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the project object, its vector, the redirector proxy, the data layer's item-id references and the
// XML class's object to the registrar, in the order of the class-id table.
void RegisterBaseClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
