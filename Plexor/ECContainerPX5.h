// TVAQECContainerPX5: the container of edit controllers that a form or frame of the program owns; its controllers are
// registered with the application while it runs.
#pragma once

#include "VAQPXLogic/Framework/ECFactory.h"

#include <cstdint>

namespace Plexor_ns {

class IVaqPX5App;

// The controller option that marks a controller registered with the application.
inline constexpr uint8_t ecoRegisteredWithApp = 12;

class TVAQECContainerPX5 : public EC_ns::TVAQECContainerBase {
public:
    // The owner is the window-layer form or frame (opaque, not owned).
    explicit TVAQECContainerPX5(void* Owner);
    // Unregisters its controllers from the application and forgets them.
    ~TVAQECContainerPX5() override;

    // Called once the owner is built: registers the controllers with the application.
    void Start() override { RegisterWithApp(nullptr); }
    // Called before the owner goes away: unregisters them (they go to cmOff).
    void Stop() override { UnregisterFromApp(nullptr); }

    // The controller, or every controller of the container when null, that is not registered yet:
    // marked and announced to the application window.
    void RegisterWithApp(EC_ns::IVAQEditController* Controller);
    // The controller, or every registered one when null: withdrawn from the application and
    // switched off.
    void UnregisterFromApp(EC_ns::IVAQEditController* Controller);

    void* GetOwner() const noexcept { return FOwner; }
    // The application the container's controllers are registered with; null without one.
    IVaqPX5App* GetApplication() const;

private:
    void* FOwner;
};

} // namespace Plexor_ns
