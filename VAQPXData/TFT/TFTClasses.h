// RegisterTFTClasses: the creator rows of the TFT folder's classes, which the class factory's start enters.
#pragma once

#include "VAQPXData/Base/PXClassRegistry.h"

namespace Pxd_ns {

// Hands the rows of the TFT scheme, views, controls, container types and flexible key positions to the registrar, in
// the order of the class-id table.
void RegisterTFTClasses(IPXClassRegistrar& Registrar);

} // namespace Pxd_ns
