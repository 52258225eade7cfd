// The program's device discovery: the discovery object of the client component behind the application's discovery
// interface, with the application's threads and web services.
#pragma once

#include "Plexor/PX5AppIntf.h"

#include <functional>
#include <memory>

namespace Vaqapp {
class IVAQApp;
class IVAQAppService;
} // namespace Vaqapp
namespace VaqNetDevice_ns {
class TVAQNet_DeviceInfos;
}

namespace Plexor_ns {

class TPX5App;

// Owns the discovery object; the services it took from the application are handed back when it goes.
class TPXDeviceDiscovery final : public IPXDeviceDiscovery {
public:
    explicit TPXDeviceDiscovery(Vaqapp::IVAQApp* App);
    ~TPXDeviceDiscovery() override;
    TPXDeviceDiscovery(const TPXDeviceDiscovery&) = delete;
    TPXDeviceDiscovery& operator=(const TPXDeviceDiscovery&) = delete;

    void SetChangeCallback(std::function<void()> Callback) override;
    void StartCycle() override;
    void StopCycleAsync() override;
    // The forced stop: the timer goes, the running job is cancelled and waited for.
    void StopCycle() override;
    VaqNetDevice_ns::TVAQNet_DeviceInfos* GetDeviceInfos() const noexcept { return FDevices.get(); }

private:
    Vaqapp::IVAQApp* FApp;
    Vaqapp::IVAQAppService* FThreads = nullptr;
    Vaqapp::IVAQAppService* FWeb = nullptr;
    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfos> FDevices;
};

// Makes the application's discovery on its first request, and lets dialogs and controllers find it
// (VaqNetDevice_ns::NetDeviceInfos) while the application lives; Uninstall takes both back.
void InstallDeviceDiscovery(TPX5App& App);
void UninstallDeviceDiscovery(TPX5App& App);

} // namespace Plexor_ns
