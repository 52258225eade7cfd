// The least view of a configuration-control action that the expression evaluator needs: its value setter and its record.
#pragma once

#include "HWDB/HWInfoIntf.h"

#include <cstdint>

// A configuration-control action of the hardware database, as an assignment in an expression whose
// context is the action reaches it. The action's full interface carries these two operations too.
class IHWConfigControlAction {
public:
    // Writes a published property of the control linked to the action; answers 1.
    virtual int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) = 0;
    // The action's record.
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWConfigControlAction() = default;
};
