// The console wizard's data of a device.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;

// The wizard data of a device (its mode is the property "WizMode").
class IWizardData {
public:
    // Whether the wizard's choices already use the hardware part.
    virtual bool IsPartTypeInUse(uint32_t PartNumber) = 0;
    // The number of Multi-IO modules and the part module n (1 to the count) holds; 0 for none.
    virtual int32_t GetMultiIOModuleCount() = 0;
    virtual uint32_t GetMultiIOModulePart(int32_t Module) = 0;
    // The TFT view of the wizard's data, or null.
    virtual IPXObject* GetMainView() { return nullptr; }
    // ---- what the device asks of its wizard data
    // The data as project object (property "WizMode"), or null.
    virtual IPXObject* GetPXObject() { return nullptr; }
    // Sets the data up for its device.
    virtual void Reset() {}
    // A copy of the data, owned by the caller (Release), or null.
    virtual IWizardData* CopyWizardData() { return nullptr; }
    // Restores the console settings (on-air and off-air colours, logo) from the copy.
    virtual void RestoreConsoleSettings(IWizardData* From) {}
    // Frees the data.
    virtual void Release() {}
    // ---- logo of a base configuration
    // The logo elements of the wizard's views show the stored picture of the hash.
    virtual void SetLogoHash(const UnicodeString& Hash) {}

protected:
    ~IWizardData() = default;
};

// The wizard configuration's helper: rebuilds a device's channel assignment from its wizard data.
class IWizardsConfigHelper {
public:
    virtual void UpdateChannelAssignment(IBaseDevice* Device) = 0;
    // ---- what a device asks of the helper it owns
    // Refreshes the wizard's global configuration.
    virtual void InitWizardGlobalConfig() {}
    // Whether the wizards configuration version of a device is accepted.
    virtual bool AcceptsConfigVersion(uint32_t Version) { return true; }
    // Frees a helper made for a device.
    virtual void Release() {}

protected:
    ~IWizardsConfigHelper() = default;
};

// Makes the wizard data and the wizards configuration helper of a device (from the hardware
// database the process uses and the device).
class IWizardMaker {
public:
    virtual IWizardData* MakeWizardData(IBaseDevice* Device) = 0;
    virtual IWizardsConfigHelper* MakeConfigHelper(IBaseDevice* Device) = 0;

protected:
    ~IWizardMaker() = default;
};

} // namespace Pxd_ns
