// The registration of the project model's controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers every controller class of this folder with TPXCtrlFactory under its kind; registering again replaces.
void RegisterPXControllerClasses();

} // namespace Pxd_ns
