// RegisterFitterClasses: the creator rows of the fitter's classes (none yet).
#include "VAQPXData/Fitter/FitterClasses.h"

namespace Pxd_ns {

void RegisterFitterClasses(IPXClassRegistrar& Registrar) {
    // No class of the folder has a row of the class-id table yet.
    Registrar.Enter({});
}

} // namespace Pxd_ns
