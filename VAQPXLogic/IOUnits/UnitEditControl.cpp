// The process-wide makers of unit edit controls and of part pictures.
#include "VAQPXLogic/IOUnits/UnitEditControl.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"

#include <atomic>

namespace Pxd_ns {

namespace {
std::atomic<TUnitEditControlMaker> g_maker{nullptr};
std::atomic<TPartPictureMakerFn> g_pictureMaker{nullptr};
} // namespace

void SetUnitEditControlMaker(TUnitEditControlMaker Maker) {
    g_maker.store(Maker);
}

TUnitEditControlMaker GetUnitEditControlMaker() {
    return g_maker.load();
}

void SetPartPictureMaker(TPartPictureMakerFn Maker) {
    g_pictureMaker.store(Maker);
}

TPartPictureMakerFn GetPartPictureMaker() {
    return g_pictureMaker.load();
}

} // namespace Pxd_ns
