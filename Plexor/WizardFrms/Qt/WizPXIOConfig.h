// TWizPXIOConfigFrm ("I/O Settings"): the wizard's page that shows every I/O unit of the wizard device in the I/O
// configuration frame it embeds ("TWizPXIOIOCfg"); the frame that a unit request of the hardware page opens.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

namespace Pxd_ns {
class IBaseDevice;
class IIOUnit;
} // namespace Pxd_ns

namespace Plexor_ns {
class TIOConfigFrm;
} // namespace Plexor_ns

namespace Wizardfrms_ns {

inline constexpr const char16_t* IOConfigPageClassName = u"TWizPXIOConfigFrm";

class TWizPXIOConfigFrm : public Plexor_ns::TBaseFrame {
public:
    explicit TWizPXIOConfigFrm(QWidget* Owner = nullptr);
    ~TWizPXIOConfigFrm() override;
    static TWizPXIOConfigFrm* Create(QWidget* Owner);

    Plexor_ns::TIOConfigFrm* GetIOConfig() const noexcept { return FIOConfig; }

    // Enabled: the embedded frame enabled on every unit of the device; disabled: the embedded frame disabled.
    void DoEnable() override;
    void DoDisable() override;

private:
    Plexor_ns::TIOConfigFrm* FIOConfig = nullptr;
};

// The I/O configuration of one unit of the device, as the hardware page's unit request opens it
// ("TWizHWDefIOCfg", the unit's options).
Plexor_ns::TIOConfigFrm* MakeUnitIOConfig(QWidget* Owner, Pxd_ns::IBaseDevice* Device, Pxd_ns::IIOUnit* Unit);

} // namespace Wizardfrms_ns
