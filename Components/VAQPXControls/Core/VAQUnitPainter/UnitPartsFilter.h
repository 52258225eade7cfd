// The background filter of the parts browser's list: the parts that can be connected to the unit edit controller's
// selected unit (or, without one, that can be mounted), as a task of an asynchronous service.
#pragma once

#include "Components/Controls/Core/VAQAsynch/VAQAsyncTask.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/IOUnits/UnitPartsBrowse.h"

#include <cstdint>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Pxd_ns {

class IBaseDevice;
class TVAQUnitEditController;

// A task of the unit edit controller.
class TUECAsyncTaskBase : public Vaqasync_ns::TVAQAsyncTaskBase {
public:
    TUECAsyncTaskBase(TVAQUnitEditController* Owner, const UnicodeString& Name)
        : TVAQAsyncTaskBase(1, nullptr, Name), FOwner(Owner) {}
    TVAQUnitEditController* GetOwner() const noexcept { return FOwner; }

private:
    TVAQUnitEditController* FOwner;
};

// Prepare (main thread) takes the owner's device, selected unit and item-status mask and a copy of the browser's
// list; the run (worker) reads only that copy, the device under its unit-list lock and the hardware database, and
// writes only its own output; the finish (main thread) hands the output to the browser. The run keeps the unit by
// its id and looks it up again under the lock for every part, so a unit that went away is never touched.
class TUECFilterCompat : public TUECAsyncTaskBase {
public:
    explicit TUECFilterCompat(TVAQUnitEditController* Owner);
    // A filter of a derived controller under its own task name.
    TUECFilterCompat(TVAQUnitEditController* Owner, const UnicodeString& Name);
    // Stops a run under way and waits for it before the input goes.
    ~TUECFilterCompat() override;

    void Prepare() override;
    void Execute() override { TaskRunLoop(); }
    bool ProcessResult() override;

    // A run on the calling thread over In, for the owner's current selection and mask; Out gets what passed.
    void RunOn(const TPartIDModeIDs& In, TPartIDModeIDs& Out);

protected:
    // The output of the last run (what the finish hands to the browser) and the input a run reads.
    TPartIDModeIDs FInput;
    TPartIDModeIDs FOutput;

private:
    // Whether the part (its record or null) passes for the unit with that id on the device (0: no unit, the mount
    // test), under the mask.
    static bool PartPasses(IBaseDevice* Device, uint16_t UnitID, uint32_t ItemStatusMask, const TPartIDModeID& Part,
                           Hwinfo_ns::IHWPartInfo* Record, bool& UnitGone);
    // The owner's device, selected unit and mask (main thread).
    void TakeOwnerState();
    void TaskRunLoop();

    IBaseDevice* FDevice = nullptr;
    uint16_t FFilterUnitID = 0;
    uint32_t FItemStatusMask = 0;
};

} // namespace Pxd_ns
