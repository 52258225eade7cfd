// The registration of the keys, display and display-line controller classes with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers this folder's controller classes with TPXCtrlFactory under their kinds; registering again replaces.
void RegisterKeysControllerClasses();

} // namespace Pxd_ns
