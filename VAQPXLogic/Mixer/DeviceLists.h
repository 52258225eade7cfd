// The context of the controllers that edit one of a device's lists: the list offered in place of the object the user
// chose, and the list with its device read back from the context.
#pragma once

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
} // namespace Bo_ns

namespace Pxd_ns {

class IBaseDevice;

// Replaces the offered context by the list; false, with the context left, when there is no list.
bool OfferDeviceList(Bo_ns::IBlockObject*& Context, Bo_ns::IBOBaseVector* List);
// The context as a list and the device that holds it (both null when the context is no list of a device); whether
// either differs from what Vector and Device held, which then take the new ones.
bool TakeDeviceList(Bo_ns::IBlockObject* Context, Bo_ns::IBOBaseVector*& Vector, IBaseDevice*& Device);

} // namespace Pxd_ns
