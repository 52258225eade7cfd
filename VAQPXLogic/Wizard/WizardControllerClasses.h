// The registration of the wizard controller with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the controllers of this folder under their kinds; registering again replaces.
void RegisterWizardControllerClasses();

} // namespace Pxd_ns
