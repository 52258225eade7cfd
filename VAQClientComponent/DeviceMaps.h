// Maps of device records by IP address text: the actions that change them (enable a scan, remove, add or update)
// and the look-ups by name and by project and device id.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQClientComponent/DeviceInfo.h"

#include <cstdint>
#include <map>

namespace VaqNetDevice_ns {

// Device records by IP address text.
using TDeviceInfoMap = std::map<UnicodeString, TVAQDeviceInfo>;

// Actions on a device map.
enum : int32_t {
    daEnableScan = 1,   // the record's HTTP error count is reset
    daRemoveDevice = 2, // the record is removed
    daAddOrUpdate = 3,  // the action's record is stored, replacing any under its address
};

// A device record with the action to apply to it.
struct TDeviceInfoAction_Data : TVAQDeviceInfo {
    TDeviceInfoAction_Data() = default;
    TDeviceInfoAction_Data(const TVAQDeviceInfo& Info, int32_t Action) : TVAQDeviceInfo(Info), Action(Action) {}
    int32_t Action = 0;
};

// Applies the action to the map; one that names an address the map lacks, or an unknown action, is logged and
// dropped.
void ApplyAction(const TDeviceInfoAction_Data& Action, TDeviceInfoMap& Map);

// The record stored under the name as IP address text, else the first (in key order) whose host name is the name.
bool FindDeviceInfo(const TDeviceInfoMap& Map, const UnicodeString& Name, TVAQDeviceInfo& Info);
// The first record (in key order) with both ids.
bool FindDeviceInfo(const TDeviceInfoMap& Map, int32_t ProjectID, int32_t DeviceID, TVAQDeviceInfo& Info);

// How a change of the user-added list went.
enum class TUserAddedChange {
    Unchanged, // the list holds the record as it is, or a removal named no device
    Changed,   // Action says what to apply to the other device maps
    Refused,   // no dotted IPv4 address, or the list is full (a line)
};

// Adds or updates the record when its user-added flag is set (marked as user-added), removes the device with its
// address when the flag is clear. Changed only when the list changed: a new device, a removed one, or any field
// different.
TUserAddedChange SetUserAddedDevice(TDeviceInfoMap& Map, const TVAQDeviceInfo& Record, TDeviceInfoAction_Data& Action);
// Resets the HTTP error count of a user-added device with the record's address, so discovery reads it again. False
// for a record without the user-added flag or an address the list lacks.
bool EnableUserAddedScan(TDeviceInfoMap& Map, const TVAQDeviceInfo& Record, TDeviceInfoAction_Data& Action);

} // namespace VaqNetDevice_ns
