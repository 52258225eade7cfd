// What the project root asks of devices and the global data for its id and its pot-provider list: a device's object
// lists by selector (its AES67 streams) and a registry of pot providers.
#pragma once

#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Pxd_ns {

// The selector with which a device lists its AES67 stream objects.
inline constexpr uint32_t SelAES67Streams = 0x80000011;
// The selector of the I/O configuration's listing of the device's I/O channels.
inline constexpr uint32_t SelIOChannels = 0x80000001;

// A device's lists of objects, by selector.
class IDeviceObjectLists {
public:
    // Appends the objects of the selector to the list.
    virtual void ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) = 0;

protected:
    ~IDeviceObjectLists() = default;
};

// A registry of pot providers (a device's, or the global data's).
class IPotProviderRegistry {
public:
    // Calls the visitor with each registered provider in address order (read under the registry's
    // lock, visited after it).
    virtual void WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) = 0;

protected:
    ~IPotProviderRegistry() = default;
};

} // namespace Pxd_ns
