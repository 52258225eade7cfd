// RegisterDevicesClasses: the creator rows of devices, their audio section, users, console nets, links and web
// configurations.
#include "VAQPXData/Devices/DevicesClasses.h"

#include "VAQPXData/Devices/AES67StreamConfig.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/CloneDevice.h"
#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Devices/DeviceUser.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Devices/ThirdPartyDevice.h"
#include "VAQPXData/Devices/ThirdPartyUnit.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/Devices/WebUnitConfig.h"

namespace Pxd_ns {

void RegisterDevicesClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TAudio", "Pxd_ns::TAudio", A, "", &TAudio::Create},
        {"TBaseDevice", "Pxd_ns::TBaseDevice", A, "", &TBaseDevice::Create},
        {"TNetDevice", "Pxd_ns::TNetDevice", A, "", &TNetDevice::Create},
        {"TUnsupportedDevice", "Pxd_ns::TUnsupportedDevice", A, "", &TUnsupportedDevice::Create},
        {"TCloneDevice", "Pxd_ns::TCloneDevice", A, "", &TCloneDevice::Create},
        {"TThirdPartyDevice", "Pxd_ns::TThirdPartyDevice", A, "", &TThirdPartyDevice::Create},
        {"TThirdPartyUnit", "Pxd_ns::TThirdPartyUnit", A, "", &TThirdPartyUnit::Create},
        {"TDeviceUser", "Pxd_ns::TDeviceUser", A, "", &TDeviceUser::Create},
        {"TConsoleNet", "Pxd_ns::TConsoleNet", A, "", &TConsoleNet::Create},
        {"TDeviceLink", "Pxd_ns::TDeviceLink", A, "", &TDeviceLink::Create},
        {"TControlLink", "Pxd_ns::TControlLink", A, "", &TControlLink::Create},
        {"TControlLinkCondition", "Pxd_ns::TControlLinkCondition", A, "", &TControlLinkCondition::Create},
        {"TAES67StreamConfig", "Pxd_ns::TAES67StreamConfig", A, "", &TAES67StreamConfig::Create},
        {"TWebConfig", "Pxd_ns::TWebConfig", A, "", &TWebConfig::Create},
        {"TWebUnitConfig", "Pxd_ns::TWebUnitConfig", A, "", &TWebUnitConfig::Create},
        {"TWebConsoleConfig", "Pxd_ns::TWebConsoleConfig", A, "", &TWebConsoleConfig::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
