// The in-process drag without a toolkit: the drag data and the state machine of the press threshold and the target.
#pragma once

#include <cstdint>

namespace Basecontrol {

// Kinds of drag data; a target checks the kind before it casts the object.
enum : int32_t {
    dkEditCtrlDragObject = 1, // EC_ns::TVAQEditCtrlDragObject
    dkUnitPainter = 2,        // the unit painter's drag object
};

// What a drag inside the program carries: the kind and the object, which stays alive for the drag. The source
// pointer that the drawn controls' drag hooks receive points at this record.
struct TVAQDragData {
    int32_t Kind = 0;
    void* Object = nullptr;
};

// A drag waits (pending) until the mouse, button held, is more than the threshold away from the press point on
// either axis, then runs (dragging) until it ends. The tracker follows the target under the cursor as an opaque
// pointer and tells which leave and enter steps a change asks for.
class TVAQDragTracker {
public:
    enum class TPhase { Idle, Pending, Dragging };
    struct TTargetStep {
        const void* Leave = nullptr; // the target left, or null
        const void* Enter = nullptr; // the target entered, or null
    };

    // Starts a drag at the press point: dragging at once when immediate, else pending. False, changing nothing,
    // while a drag is pending or running.
    bool Begin(bool Immediate, int32_t Threshold, int32_t X, int32_t Y);
    // A mouse move: true when this move starts the drag.
    bool Move(int32_t X, int32_t Y);
    // The target under the cursor now (null: none).
    TTargetStep Hover(const void* Target);
    // A target that went away is forgotten without a leave step.
    void Forget(const void* Target);
    void End();

    TPhase Phase() const { return FPhase; }
    bool IsDragging() const { return FPhase == TPhase::Dragging; }
    const void* Target() const { return FTarget; }

private:
    TPhase FPhase = TPhase::Idle;
    int32_t FThreshold = 0;
    int32_t FPressX = 0;
    int32_t FPressY = 0;
    const void* FTarget = nullptr;
};

} // namespace Basecontrol
