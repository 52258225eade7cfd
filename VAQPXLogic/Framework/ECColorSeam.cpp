// The process-wide colour dialog of the window layer.
#include "VAQPXLogic/Framework/ECColorSeam.h"

#include <utility>

namespace EC_ns {

namespace {
TColorChooser& Installed() {
    static TColorChooser Chooser;
    return Chooser;
}
} // namespace

void SetColorChooser(TColorChooser Chooser) {
    Installed() = std::move(Chooser);
}

bool ChooseColor(uint32_t Initial, uint32_t& Chosen) {
    const TColorChooser& Chooser = Installed();
    if (!Chooser)
        return false;
    uint32_t Answer = Initial;
    if (!Chooser(Initial, Answer))
        return false;
    Chosen = Answer;
    return true;
}

} // namespace EC_ns
