// Qt's input to the drawn controls' terms: shift state, mouse button and virtual key codes.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQInputState.h"

#include <Qt>
#include <cstdint>

namespace Basecontrol {

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick = false);
TMouseButton ButtonFromQt(Qt::MouseButton button);
// The platform's virtual key code of a Qt key; 0 for a key without one.
uint16_t KeyFromQt(int qtKey);

} // namespace Basecontrol
