// The logic-id property that timers and control links declare for the logic ids they react to.
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"

namespace Pxd_ns {

class TPXObject;

// A held logic id of the named type "PX5_LOGICID", declared with the owner's project logic-id register, its
// name as the relation and the options 2; a plain number while the type is not registered.
Bo_ns::TVAQPropertyInfoTypesEx LogicIDReferenceProp(TPXObject& Owner, const char16_t* Name);

} // namespace Pxd_ns
