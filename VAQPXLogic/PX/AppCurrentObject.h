// The application's current objects as the main window answers them, asked by the controllers that follow them.
#pragma once

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

// Asks the application window with VAQ_WM_PX5MAIN_CURRENT_OBJECT (two out slots through WParam and LParam): Which 0
// answers the object written through WParam, 1 the one written through LParam; null without application or answer.
Bo_ns::IBlockObject* GetAppCurrentObject(int32_t Which);

} // namespace Pxd_ns
