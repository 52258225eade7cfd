// The context helpers of the controllers over a device's lists.
#include "VAQPXLogic/Mixer/DeviceLists.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

bool OfferDeviceList(Bo_ns::IBlockObject*& Context, Bo_ns::IBOBaseVector* List) {
    auto* Block = List != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(List) : nullptr;
    if (Block == nullptr)
        return false;
    Context = Block;
    return true;
}

bool TakeDeviceList(Bo_ns::IBlockObject* Context, Bo_ns::IBOBaseVector*& Vector, IBaseDevice*& Device) {
    auto* List = dynamic_cast<Bo_ns::IBOBaseVector*>(Context);
    auto* Holder = List != nullptr ? dynamic_cast<IBaseDevice*>(Context->GetParent()) : nullptr;
    if (Holder == nullptr)
        List = nullptr;
    const bool Changed = List != Vector || Holder != Device;
    Vector = List;
    Device = Holder;
    return Changed;
}

} // namespace Pxd_ns
