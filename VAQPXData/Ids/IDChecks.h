// The check of a logic or pot id that its place may clear: its status and the lines of a cleared id.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>

namespace Bo_ns {
class TVAQResultInfo;
}

namespace Pxd_ns {

// The device kind that no id may name any more.
inline constexpr int32_t UnsupportedIDDeviceKind = 11;

// The status of an id: 1 sound (or empty); -1 its device's kind is no longer supported, -2 no provider has its
// address, -3 its place does not accept it, -4 its device number names no device. Accepted() is asked last.
template <class TID, class TAccepted>
int32_t IDStatus(TID& ID, uint8_t DeviceNumber, TAccepted Accepted) {
    if (ID.GetValue() == 0)
        return 1;
    IBaseDevice* Device = ID.GetDevice();
    if (Device == nullptr)
        return DeviceNumber != 0 ? -4 : 1;
    if (Device->GetDeviceKind() == UnsupportedIDDeviceKind)
        return -1;
    if (ID.GetProvider() == nullptr)
        return -2;
    if (!Accepted())
        return -3;
    return 1;
}

// The line of an id cleared for the status -4, -3 or -2: "<Kind> <text> (<value>) ... (Cleared)"; empty for another.
UnicodeString ClearedIDMessage(const char16_t* Kind, int32_t Status, const UnicodeString& Text, uint32_t Value,
                               uint8_t DeviceNumber);
// Writes the line of a cleared id to the validation log; with a sink, the sink takes it as its message and its text is
// written instead.
void LogClearedID(Bo_ns::TVAQResultInfo* Sink, const UnicodeString& Message);

} // namespace Pxd_ns
