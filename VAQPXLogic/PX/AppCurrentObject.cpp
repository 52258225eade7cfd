// The application's current objects, asked through the application window.
#include "VAQPXLogic/PX/AppCurrentObject.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

namespace Pxd_ns {

Bo_ns::IBlockObject* GetAppCurrentObject(int32_t Which) {
    Bo_ns::IBlockObject* Slots[2] = {nullptr, nullptr};
    EC_ns::SendToECApp(Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT, reinterpret_cast<WPARAM>(&Slots[0]),
                       reinterpret_cast<LPARAM>(&Slots[1]));
    return Which == 1 ? Slots[1] : Slots[0];
}

} // namespace Pxd_ns
