// RegisterKeysClasses: the creator rows of the Keys folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of keys, the virtual-keys carrier and the TFT key-carrier assistant to the registrar, in the order of
// the class-id table.
void RegisterKeysClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
