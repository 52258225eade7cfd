// TPXBaseConfigs: the project manager's base configurations (a carried project whose device a new device starts
// from, and the active project saved in that form), one object the manager owns and calls.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <cstdint>

namespace Pxd_ns {

class IBaseDevice;
class TPXProjectManager;

// Each operation works under the manager's lock, as the manager's function of the same name describes it
// (PXProjectManager.h).
class TPXBaseConfigs {
public:
    explicit TPXBaseConfigs(TPXProjectManager& Manager) noexcept : FManager(Manager) {}
    TPXBaseConfigs(const TPXBaseConfigs&) = delete;
    TPXBaseConfigs& operator=(const TPXBaseConfigs&) = delete;

    bool LoadBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress, uint32_t ItemID);
    bool LoadWizardsBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                               int32_t WizardMode);
    bool DoSaveBaseConfig(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                          TPXProgressCallback Progress);
    // Whether the installer carries the item (the base configurations are its items).
    bool IsAvailable(uint32_t ItemID);

private:
    struct TLoad;
    bool Run(TLoad& Load);

    TPXProjectManager& FManager;
};

} // namespace Pxd_ns
