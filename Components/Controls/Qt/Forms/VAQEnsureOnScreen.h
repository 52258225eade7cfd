// EnsureOnScreen on Qt: a window that no screen shows is moved back; and the keeper of a tool window's placement.
#pragma once

#include "Components/Controls/Core/Forms/EnsureOnScreen.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

class QWidget;

namespace Vaqforms_ns {

// Moves the window by the rule of EnsureOnScreenPosition over the screens (none given: Qt's).
void EnsureOnScreen(QWidget& Form, const IVAQScreens* Screens = nullptr);

// Where a tool window keeps its placement between runs (the program gives its settings): restored with the defaults
// when none is stored, saved under the window's name.
class IVAQPlacementKeeper {
public:
    virtual ~IVAQPlacementKeeper() = default;
    virtual void RestorePlacement(QWidget& Form, const UnicodeString& Name, int32_t Width, int32_t Height, int32_t Left,
                                  int32_t Top) = 0;
    virtual void SavePlacement(QWidget& Form, const UnicodeString& Name) = 0;
};

} // namespace Vaqforms_ns
