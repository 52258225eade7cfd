// The registration of the I/O unit controllers with the program's controller factory.
#pragma once

namespace Pxd_ns {

// Enters the kinds of the I/O unit controllers in the factory; the family's base is made by its frames only and
// enters none.
void RegisterIOUnitsControllerClasses();

} // namespace Pxd_ns
