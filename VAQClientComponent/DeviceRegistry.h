// The user-added devices in the current user's settings store: one key per device with its address, certificate
// flag, HTTP error count and services.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQClientComponent/DeviceInfo.h"

#include <cstddef>
#include <map>

namespace VaqNetDevice_ns {

// The user-added devices by IP address text.
using TUserAddedDeviceMap = std::map<UnicodeString, TVAQDeviceInfo>;

// How many user-added devices the store keeps.
constexpr size_t MaxUserAddedDevices = 100;
// How many services of one device the store keeps.
constexpr size_t MaxStoredServices = 10;

// The key of the user-added devices below the current user's root.
inline constexpr char16_t UserAddedDevicesKey[] = u"Software\\VAQ\\NetDeviceInfos";

// Reads the stored devices into the map (user-added flag set), replacing records of the same address. Keys without
// a dotted IPv4 "Address" and services with a port outside 1-65535 are skipped with a line; values of another type
// read as missing. An unreadable store changes nothing (a line).
void RegLoad_UserAddedDeviceInfos(TUserAddedDeviceMap& Map);
// Writes the map's records in key order (at most MaxUserAddedDevices, numbered from 0), each with the connection kind
// of an address added by the user, and erases every other stored device key (numbers below 200) and service key.
// Values that already hold what they should are not written again. A store that cannot be written is logged.
void RegSave_UserAddedDeviceInfos(const TUserAddedDeviceMap& Map);

} // namespace VaqNetDevice_ns
