// IECDeviceDialogs: the device dialogs a controller shows before it talks to a console (the device choice and the
// login), set by the window layer at its start.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Vaqcslib_ns {
class TDeviceAddr;
}

namespace Pxd_ns {

class IECDeviceDialogs {
public:
    // The device dialog with the caption; the chosen device is written into the address. The modal result, 1 when a
    // device was chosen.
    virtual int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t FallBack,
                                    int32_t Flags) = 0;
    // The modal login dialog for the address text with the user name: the modal result (1 confirmed) and the token.
    virtual int32_t Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                                 UnicodeString& Token) = 0;

protected:
    ~IECDeviceDialogs() = default;
};

// The dialogs in use (null: none, as without a window); the setter answers the one before.
IECDeviceDialogs* GetECDeviceDialogs() noexcept;
IECDeviceDialogs* SetECDeviceDialogs(IECDeviceDialogs* Dialogs) noexcept;

} // namespace Pxd_ns
