// RegisterWizardClasses: the creator rows of the wizard's classes (none yet).
#include "VAQPXData/Wizard/WizardClasses.h"

namespace Pxd_ns {

void RegisterWizardClasses(IPXClassRegistrar& Registrar) {
    // No class of the folder has a row of the class-id table yet.
    Registrar.Enter({});
}

} // namespace Pxd_ns
