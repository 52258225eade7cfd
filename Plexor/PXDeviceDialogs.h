// TPXDeviceDialogs: the controllers' device dialogs over the application's network devices.
#pragma once

#include "VAQPXLogic/Scripts/ECDeviceDialogs.h"

namespace Plexor_ns {

class IPXNetDevices;

// Hands the device choice and the login to the network devices it was made with.
class TPXDeviceDialogs final : public Pxd_ns::IECDeviceDialogs {
public:
    explicit TPXDeviceDialogs(IPXNetDevices* Devices) : FDevices(Devices) {}

    int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t FallBack,
                            int32_t Flags) override;
    int32_t Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                         UnicodeString& Token) override;

private:
    IPXNetDevices* FDevices;
};

} // namespace Plexor_ns
