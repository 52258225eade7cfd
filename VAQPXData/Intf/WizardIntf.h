// The console wizard's data of a device.
#pragma once

#include <cstdint>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;

// The wizard data of a device (its mode is the property "WizMode").
class IWizardData {
public:
    // Whether the wizard's choices already use the hardware part.
    virtual bool UsesPart(uint32_t PartNumber) = 0;
    // The number of Multi-IO modules and the part module n (1 to the count) holds; 0 for none.
    virtual int32_t GetMultiIOModuleCount() = 0;
    virtual uint32_t GetMultiIOModulePart(int32_t Module) = 0;
    // The TFT view of the wizard's data, or null.
    virtual IPXObject* GetWizardView() { return nullptr; }

protected:
    ~IWizardData() = default;
};

// The wizard configuration's helper: rebuilds a device's channel assignment from its wizard data.
class IWizardsConfigHelper {
public:
    virtual void UpdateChannelAssignment(IBaseDevice* Device) = 0;

protected:
    ~IWizardsConfigHelper() = default;
};

} // namespace Pxd_ns
