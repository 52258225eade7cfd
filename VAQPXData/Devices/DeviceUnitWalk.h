// TUnitWalk: a walk over a device's I/O units under the container's shared lock, which marks the thread so that
// lookups made during the walk read without locking again.
#pragma once

#include "VAQPXData/Devices/BaseDevice.h"

namespace Pxd_ns {

class TUnitWalk {
public:
    explicit TUnitWalk(TBaseDevice& Device);
    ~TUnitWalk();
    TUnitWalk(const TUnitWalk&) = delete;
    TUnitWalk& operator=(const TUnitWalk&) = delete;

    // The elements in container order, read without the lock (the walk holds it); a visit answering
    // false ends the walk.
    template <class F>
    void ForEach(F&& Visit) {
        for (auto It = FDevice.FIOUnits.GetCBegin(), End = FDevice.FIOUnits.GetCEnd(); It != End; ++It)
            if (!Visit(*It))
                return;
    }

private:
    TBaseDevice& FDevice;
    bool FLocked = false;
};

} // namespace Pxd_ns
