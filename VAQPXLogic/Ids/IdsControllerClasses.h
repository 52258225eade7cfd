// The registration of the item-id provider tree controller with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Registers the controllers of this folder under their kinds; registering again replaces.
void RegisterIdsControllerClasses();

} // namespace Pxd_ns
