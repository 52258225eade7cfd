// Where a form goes when no screen shows it: the rule of EnsureOnScreen over the screen interface, without a toolkit.
#pragma once

#include "Components/Controls/Core/Forms/Screens.h"
#include "Platform/Graphics.h"

#include <optional>

namespace Vaqforms_ns {

// The margin by which the form's area is inset before it is tested against the screens.
inline constexpr int32_t OnScreenInset = 50;

// The form's new top-left corner when none of its area inset by 50 pixels lies on a screen and it is not maximised:
// left = primary screen width - half the form's width, top = primary screen height - half its height. None when a
// screen shows the inset area, the form is maximised or there is no screen. Edges at the ends of the integer range
// are taken as they are (no overflow); a form without area is on no screen.
std::optional<Platform::TPoint> EnsureOnScreenPosition(const Platform::TRect& Form, bool Maximised,
                                                       const IVAQScreens& Screens);

} // namespace Vaqforms_ns

namespace Vaqforms_ns {

// A stored placement made fit for a window: the position kept within a million pixels of the origin, the size at
// least the minimum and at most 100,000 pixels; edges out of order or at the ends of the integer range give no
// overflow.
Platform::TRect BoundedPlacement(const Platform::TRect& Stored, int32_t MinWidth, int32_t MinHeight);

} // namespace Vaqforms_ns
