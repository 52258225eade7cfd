// Moving rows of a mixer's view of a device list: the rows go to a position of the view, the real list follows.
#pragma once

#include <cstdint>
#include <functional>

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Pxd_ns {

class IPXRedirector;

// Moves the rows (members of the view) to the view's index, the end for -1 or past it, with the real list saved as
// one undo step of the controller; CloseStep closes that step, kept or rolled back. The controller's rows are listed
// again; the number moved.
int32_t MoveRedirectedRows(EC_ns::TVAQEditControllerBase& Controller, IPXRedirector& View, Bo_ns::IBlockObject* Real,
                           int32_t Index, const Bo_ns::TObjectsList& Rows,
                           const std::function<void(bool Keep)>& CloseStep);

} // namespace Pxd_ns
