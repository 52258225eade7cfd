// A slave of one edit controller that hands the controller's notices to a window through four slots: the update, the
// controller going away, the query of the update reasons it wants, and the change of controller.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <cstdint>
#include <functional>

namespace EC_ns {

class TVAQEdSlaveVclAdapter final : public IVAQEditControllerSlave {
public:
    using TUpdateSlot =
        std::function<void(TVAQEdSlaveVclAdapter& Adapter, IVAQEditController* Master, uint32_t Reason)>;
    using TGoneSlot = std::function<void(TVAQEdSlaveVclAdapter& Adapter, IVAQEditController* Master)>;
    using TQuerySlot = std::function<uint32_t(TVAQEdSlaveVclAdapter& Adapter)>;
    using TAttachSlot =
        std::function<void(TVAQEdSlaveVclAdapter& Adapter, IVAQEditController* Old, IVAQEditController* New)>;

    // Created empty: no controller, no handlers.
    TVAQEdSlaveVclAdapter() = default;
    // Leaves the controller's slaves.
    ~TVAQEdSlaveVclAdapter();
    TVAQEdSlaveVclAdapter(const TVAQEdSlaveVclAdapter&) = delete;
    TVAQEdSlaveVclAdapter& operator=(const TVAQEdSlaveVclAdapter&) = delete;

    // Each slot is called only while the adapter follows a controller and the slot has a handler; without one an
    // update or a gone notice does nothing and the query answers 0.
    TUpdateSlot OnUpdateSlot;
    TGoneSlot OnGoneSlot;
    TQuerySlot OnQuerySlot;
    // Told after a change of controller, with the old and the new one.
    TAttachSlot OnAttachSlot;

    // Follows Controller (none detaches): leaves the old controller's slaves and joins the new one's. Nothing happens
    // when it is the present controller.
    void SetController(IVAQEditController* Controller);
    IVAQEditController* GetController() const noexcept { return FController; }

    uint32_t GetSlaveFlags() override;
    void OnUpdate(IVAQEditController* Master, uint32_t Reason) override;
    // The controller goes away: the adapter forgets it before the gone slot runs, so that a handler that detaches
    // never reaches the dying controller.
    void ReleaseMaster(IVAQEditController* Master) override;

private:
    IVAQEditController* FController = nullptr;
};

// Whether an update of this reason asks a follower to show the master's selection again: a new context or a new
// selection.
bool SlaveUpdateShowsAgain(uint32_t Reason) noexcept;
// The trace line of a follower's update: "<Class> - UpdtReason(<reason name>) master(<master name>)", the master's
// name being "<NO Master>" without one.
UnicodeString SlaveUpdateTraceText(const UnicodeString& ClassName, uint32_t Reason, IVAQEditController* Master);

} // namespace EC_ns
