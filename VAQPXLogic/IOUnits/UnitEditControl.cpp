// The process-wide maker of unit edit controls.
#include "VAQPXLogic/IOUnits/UnitEditControl.h"

#include <atomic>

namespace Pxd_ns {

namespace {
std::atomic<TUnitEditControlMaker> g_maker{nullptr};
}

void SetUnitEditControlMaker(TUnitEditControlMaker Maker) {
    g_maker.store(Maker);
}

TUnitEditControlMaker GetUnitEditControlMaker() {
    return g_maker.load();
}

} // namespace Pxd_ns
