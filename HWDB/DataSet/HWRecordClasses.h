// The catalogue of hardware record classes: their registration with the class broker.
#pragma once

#include "HWDB/Core/HWFitterSchema.h"

namespace Hwinfo_ns {

// Registers every hardware record class with the class broker under its class id and qualified
// name, then the data type "HWI_HWFITTER"; a second call does nothing until UnregisterHWInfoTypes.
void RegisterHWInfoTypes();
// Removes the classes again (the data type stays); nothing when they are not registered.
void UnregisterHWInfoTypes();

} // namespace Hwinfo_ns
