// TToolWindowPlacements: the placements of tool windows made below the program (the pot and link source windows)
// kept in the program's settings.
#pragma once

#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"

#include <functional>

namespace Plexor_ns {
class TPXConfig;
}

namespace Editorframes_ns {

class TToolWindowPlacements final : public Vaqforms_ns::IVAQPlacementKeeper {
public:
    // The settings are asked on each call (none: nothing is restored or saved).
    explicit TToolWindowPlacements(std::function<Plexor_ns::TPXConfig*()> Settings) : FSettings(std::move(Settings)) {}
    // A stored placement is bounded (no overflow, at least the window's minimum size).
    void RestorePlacement(QWidget& Form, const UnicodeString& Name, int32_t Width, int32_t Height, int32_t Left,
                          int32_t Top) override;
    void SavePlacement(QWidget& Form, const UnicodeString& Name) override;

private:
    std::function<Plexor_ns::TPXConfig*()> FSettings;
};

// The keeper over the application's settings.
TToolWindowPlacements& ApplicationPlacements();

} // namespace Editorframes_ns
