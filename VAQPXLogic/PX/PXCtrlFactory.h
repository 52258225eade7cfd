// TPXCtrlFactory: the program's factory of controllers, in which each controller class of the project model
// registers its kind.
#pragma once

#include "VAQPXLogic/Framework/ECFactory.h"

namespace Pxd_ns {

class TPXCtrlFactory : public EC_ns::TVAQECFactory {
public:
    // The process's factory (made on first use; the application hands it out).
    static TPXCtrlFactory& Instance();
};

} // namespace Pxd_ns
