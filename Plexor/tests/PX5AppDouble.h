// TPX5AppNull: the program's application interface answering nothing (no settings, project, object or device), for
// tests whose windows ask the application and that override only what they need.
#pragma once

#include "Plexor/PX5AppIntf.h"

namespace Plexor_ns {

class TPX5AppNull : public IVaqPX5App {
public:
    virtual ~TPX5AppNull() = default;

    Pxd_ns::IVAQPXAppBase* GetAppBase() override { return nullptr; }
    TPXConfig* GetSettings() override { return nullptr; }
    Pxd_ns::IPXAppProjectManager* GetProjectManager() override { return nullptr; }
    Pxd_ns::IPXProject* GetCurrentProject() override { return nullptr; }
    Bo_ns::IBlockObject* GetCurrentObject(int32_t) override { return nullptr; }
    Bo_ns::IBlockObject* GetSelectedObject() override { return nullptr; }
    Pxd_ns::IBaseDevice* GetActiveDevice() override { return nullptr; }
    Pxd_ns::IBaseDevice* GetWizardDevice() override { return nullptr; }
    const Bo_ns::TBaseVAQDataTypeDef* GetDataType(const UnicodeString&) override { return nullptr; }
    IPXDeviceDiscovery* GetDeviceInfos(bool) override { return nullptr; }
    void RegisterFrameInfo(const UnicodeString&, const void*, const UnicodeString&) override {}
    bool GetGUIEditorInfo(const UnicodeString&, TPXFrameInfo&) override { return false; }
    bool IsProjectLoading() override { return false; }
    bool IsRunning() override { return true; }
    void SetBusy(int32_t) override {}
    EC_ns::IVAQEditController* GetControllerContainer(uint32_t) override { return nullptr; }
    bool IsDSPUpdateFittingAction(uint32_t, void*) override { return false; }
    IPXCommunicationClient* GetCommunicationClient() override { return nullptr; }
    IPXNetDevices* GetNetDevices() override { return nullptr; }
};

} // namespace Plexor_ns
