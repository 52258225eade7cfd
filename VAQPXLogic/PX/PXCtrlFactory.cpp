// The program's factory of controllers.
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

TPXCtrlFactory& TPXCtrlFactory::Instance() {
    static TPXCtrlFactory Factory;
    return Factory;
}

} // namespace Pxd_ns
