// The kinds and action ids of the pot controllers, and IVAQPotDropTarget: what receives a pot chosen in the pot source
// tree.
#pragma once

#include <cstdint>

namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {

inline constexpr uint32_t PotSourceTreeKind = 0x0112006C;
inline constexpr uint32_t GlobalPotControllerKind = 0x0112003B;
inline constexpr uint32_t PotControlControllerKind = 0x01120053;
inline constexpr uint32_t PotentiometerControllerKind = 0x01120049;

// The pot source tree's actions: assign the selected pot, follow the target's current pot.
inline constexpr int32_t PotSourceAssignAction = 100;
inline constexpr int32_t PotSourceFollowAction = 101;
// The global pot controller's request to the application to pick a source pot.
inline constexpr int32_t GlobalPotPickAction = 100;
// The pot control controller's request to the logic picker for the selected pot control's start condition.
inline constexpr int32_t PotControlSourceSelectAction = 100;

// What receives an assignment of the pot source tree: a pot link field or a tree host (their adapters live on the
// window layer's side). The drag object holds the chosen pot id as its one source; it is valid only during the call.
class IVAQPotDropTarget {
public:
    // Whether the target takes the drag object's pot.
    virtual bool DragOver(EC_ns::TVAQEditCtrlDragObject* DragObject) = 0;
    virtual void Drop(EC_ns::TVAQEditCtrlDragObject* DragObject) = 0;

protected:
    ~IVAQPotDropTarget() = default;
};

} // namespace Pxd_ns
