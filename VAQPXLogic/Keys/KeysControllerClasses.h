// The registration of the keys, display, display-line and encoder function-set controller classes with the program's
// controller factory.
#pragma once

namespace Pxd_ns {

// Registers this folder's factory-made controller classes with TPXCtrlFactory under their kinds; registering again
// replaces.
void RegisterKeysControllerClasses();

} // namespace Pxd_ns
