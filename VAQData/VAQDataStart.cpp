// Sets up the block objects' stream, copy and id-path operations when the program loads, so that every block object can
// stream before the data layer's start.
#include "VAQData/Identifiers/BlockObjectOps.h"

namespace {

// Only stores a pointer: nothing here can fail.
const bool OpsSet = (Bo_ns::SetBlockObjectOps(&Bo_ns::DataLayerBlockObjectOps()), true);

} // namespace
