// The pictures of the unit edit controller's actions: six 20 x 20 images cut from the bitmap resource "BMP_UECACTS".
#pragma once

#include <QPixmap>

#include <vector>

namespace Pxd_ns {

// The six images, row by row (new unit, delete unit, connect; disconnect, swap, mode), with the bitmap's magenta
// transparent; empty when the bitmap is missing. Main thread only.
std::vector<QPixmap> UECActionImages();

} // namespace Pxd_ns
