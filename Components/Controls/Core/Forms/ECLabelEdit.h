// The rule of a controller's label editor without a toolkit: a committed text renames the controller's selected
// object through its rename action, one undo step.
#pragma once

#include "Platform/UnicodeString.h"

#include <functional>

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Vaqforms_ns {

class TECLabelEditRule {
public:
    // Called with the rename parameters before the action runs (it may add its own).
    using THook = std::function<void(EC_ns::TVAQEditCtrlDragObject& Parameters)>;

    explicit TECLabelEditRule(EC_ns::TVAQEditControllerBase* Controller, THook Hook = {})
        : FController(Controller), FHook(std::move(Hook)) {}

    // Runs action 8 with "LabelText" = the text (an empty text sent empty), the hook first; the controller's answer,
    // false without controller or parameters.
    bool Commit(const UnicodeString& Text);
    EC_ns::TVAQEditControllerBase* GetController() const noexcept { return FController; }

private:
    EC_ns::TVAQEditControllerBase* FController;
    THook FHook;
};

} // namespace Vaqforms_ns
