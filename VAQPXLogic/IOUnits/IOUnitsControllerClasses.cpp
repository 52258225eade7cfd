// The registration of the I/O unit controllers with the program's controller factory.
#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"

namespace Pxd_ns {

void RegisterIOUnitsControllerClasses() {
    // The base answers its kind to the family's tests only; the factory makes none of it. The family's
    // controllers that the factory makes enter their kinds here.
}

} // namespace Pxd_ns
