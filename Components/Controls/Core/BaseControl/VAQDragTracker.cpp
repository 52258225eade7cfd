// The state machine of an in-process drag: the press threshold and the target under the cursor.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"

#include <cstdlib>

namespace Basecontrol {

bool TVAQDragTracker::Begin(bool Immediate, int32_t Threshold, int32_t X, int32_t Y) {
    if (FPhase != TPhase::Idle)
        return false;
    FPhase = Immediate ? TPhase::Dragging : TPhase::Pending;
    FThreshold = Threshold < 0 ? 0 : Threshold;
    FPressX = X;
    FPressY = Y;
    FTarget = nullptr;
    return true;
}

bool TVAQDragTracker::Move(int32_t X, int32_t Y) {
    if (FPhase != TPhase::Pending)
        return false;
    const int64_t dx = std::llabs(int64_t(X) - FPressX);
    const int64_t dy = std::llabs(int64_t(Y) - FPressY);
    if (dx <= FThreshold && dy <= FThreshold)
        return false;
    FPhase = TPhase::Dragging;
    return true;
}

TVAQDragTracker::TTargetStep TVAQDragTracker::Hover(const void* Target) {
    TTargetStep step;
    if (FPhase != TPhase::Dragging || Target == FTarget)
        return step;
    step.Leave = FTarget;
    step.Enter = Target;
    FTarget = Target;
    return step;
}

void TVAQDragTracker::Forget(const void* Target) {
    if (Target && Target == FTarget)
        FTarget = nullptr;
}

void TVAQDragTracker::End() {
    FPhase = TPhase::Idle;
    FTarget = nullptr;
}

} // namespace Basecontrol
