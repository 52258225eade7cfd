// The wizard controller, registered with the program's controller factory.
#include "VAQPXLogic/Wizard/WizardControllerClasses.h"

#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

namespace Pxd_ns {

void RegisterWizardControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(TEditControllerWizard::Kind,
                                            [](auto* C, auto* I) { return new TEditControllerWizard(C, I); });
}

} // namespace Pxd_ns
