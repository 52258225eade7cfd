// The project-side interface rules of the hardware database.
#include "VAQPXData/Global/InterfaceRules.h"

namespace Pxd_ns {

void RegisterInterfaceRules() {
    // No project-side rule handler is built yet, so there is nothing to enter.
}

} // namespace Pxd_ns
