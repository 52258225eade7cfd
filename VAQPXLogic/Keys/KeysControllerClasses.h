// The registration of the keys controller class with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers this folder's controller class with TPXCtrlFactory under its kind; registering again replaces.
void RegisterKeysControllerClasses();

} // namespace Pxd_ns
