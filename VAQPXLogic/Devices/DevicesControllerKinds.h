// The kinds of the device controllers: the device, the device links, the device-link ports tree and the control links.
#pragma once

#include <cstdint>

namespace Pxd_ns {

inline constexpr uint32_t DeviceControllerKind = 0x01120056;
inline constexpr uint32_t DeviceLinksControllerKind = 0x0112006F;
// The ports tree of the "Select link source" window (TVAQPortsFrm asks the factory for it).
inline constexpr uint32_t PortsTreeControllerKind = 0x01120070;
inline constexpr uint32_t ControlLinkControllerKind = 0x0112007F;

} // namespace Pxd_ns
