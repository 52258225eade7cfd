// The program's device discovery: the adapter over the discovery object and its installation in the application.
#include "Plexor/PXDeviceDiscovery.h"

#include "Plexor/PX5App.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQClientComponent/DeviceInfos.h"

namespace Plexor_ns {

TPXDeviceDiscovery::TPXDeviceDiscovery(Vaqapp::IVAQApp* App) : FApp(App) {
    Vaqsvc_threads::IVAQServiceThreads* Threads = nullptr;
    Vaqsvc_web::IVAQServiceWeb* Web = nullptr;
    if (FApp != nullptr) {
        FThreads = FApp->QueryService(Vaqsvc_threads::IVAQServiceThreads::GetServiceID(), true);
        Threads = dynamic_cast<Vaqsvc_threads::IVAQServiceThreads*>(FThreads);
        FWeb = FApp->QueryService(Vaqsvc_web::IVAQServiceWeb::GetServiceID(), true);
        Web = dynamic_cast<Vaqsvc_web::IVAQServiceWeb*>(FWeb);
    }
    FDevices = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfos>(FApp, Threads, Web);
}

TPXDeviceDiscovery::~TPXDeviceDiscovery() {
    FDevices.reset();
    if (FApp == nullptr)
        return;
    if (FWeb != nullptr)
        FApp->ReleaseService(FWeb, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    if (FThreads != nullptr)
        FApp->ReleaseService(FThreads, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
}

void TPXDeviceDiscovery::SetChangeCallback(std::function<void()> Callback) {
    if (!Callback) {
        FDevices->SetChangeCallback({});
        return;
    }
    FDevices->SetChangeCallback(
        [Callback = std::move(Callback)](VaqNetDevice_ns::TVAQNet_DeviceInfos*) { Callback(); });
}

void TPXDeviceDiscovery::StartCycle() {
    FDevices->QueryDevices_StartCycle();
}

void TPXDeviceDiscovery::StopCycleAsync() {
    FDevices->QueryDevices_StopCycleAsync();
}

void TPXDeviceDiscovery::StopCycle() {
    FDevices->QueryDevices_StopCycle(true);
}

void InstallDeviceDiscovery(TPX5App& App) {
    App.SetDiscoveryFactory(
        [&App]() -> std::unique_ptr<IPXDeviceDiscovery> { return std::make_unique<TPXDeviceDiscovery>(&App); });
    VaqNetDevice_ns::SetNetDeviceInfosAccessor([&App](bool Start) -> VaqNetDevice_ns::TVAQNet_DeviceInfos* {
        auto* Discovery = dynamic_cast<TPXDeviceDiscovery*>(App.GetDeviceInfos(Start));
        return Discovery != nullptr ? Discovery->GetDeviceInfos() : nullptr;
    });
}

void UninstallDeviceDiscovery(TPX5App& App) {
    VaqNetDevice_ns::SetNetDeviceInfosAccessor({});
    App.SetDiscoveryFactory({});
}

} // namespace Plexor_ns
