// The controllers' device dialogs handed to the application's network devices.
#include "PXDeviceDialogs.h"

#include "PX5AppIntf.h"

namespace Plexor_ns {

int32_t TPXDeviceDialogs::SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address,
                                          int32_t FallBack, int32_t Flags) {
    return FDevices != nullptr ? FDevices->SelectNetDevice(Caption, Address, FallBack, Flags) : 0;
}

int32_t TPXDeviceDialogs::Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                                       UnicodeString& Token) {
    return FDevices != nullptr ? FDevices->Authenticate(AddressText, UserName, Token) : 0;
}

} // namespace Plexor_ns
