// The controller factory (controllers made by kind, registered with a container or announced to the application,
// destroyed safely) and the base container of controllers.
#pragma once

#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace EC_ns {

class TVAQEditControllerBase;

// The factory of controllers by kind.
class IVAQEditControllerFactory {
public:
    // A new, initialised controller of the kind, registered with the container (announced to the
    // application with 1226 without one); null for an unknown kind.
    virtual IVAQEditController* Create(IVAQEC_Container* Container, uint32_t Kind, TVAQEditCtrlBaseInit* Init) = 0;
    // True when it was a controller: the container forgets it (else 1227 to the application), it
    // goes to cmOff and is deleted (when its outermost action returns, if one runs).
    virtual bool Destroy(IVAQEC_Container* Container, IVAQEditController* Controller) = 0;
    virtual IVAQEC_Container* CreateECContainer(TVAQViewControl* Control) = 0;
    virtual void DestroyECContainer(IVAQEC_Container* Container) = 0;
    virtual ~IVAQEditControllerFactory() = default;
};

// The base container: keeps its controllers in registration order; does not own them.
class TVAQECContainerBase : public IVAQEC_Container {
public:
    explicit TVAQECContainerBase(TVAQViewControl* Control = nullptr) : FControl(Control) {}
    void RegisterController(IVAQEditController* Controller) override;
    bool ForgetController(IVAQEditController* Controller) override;
    // The base container announces nothing to the application.
    void AnnounceRemoval(IVAQEditController* Controller) override {}
    void RemoveAllControllers() override { FControllers.clear(); }
    void Start() override {}
    void Stop() override {}
    const std::vector<IVAQEditController*>& GetControllers() const noexcept { return FControllers; }
    TVAQViewControl* GetControl() const noexcept { return FControl; }

private:
    TVAQViewControl* FControl;
    std::vector<IVAQEditController*> FControllers;
};

// A factory whose controller classes register a creator per kind.
class TVAQECFactory : public IVAQEditControllerFactory {
public:
    using TCreator = std::function<TVAQEditControllerBase*(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)>;

    void RegisterKind(uint32_t Kind, TCreator Creator);
    IVAQEditController* Create(IVAQEC_Container* Container, uint32_t Kind, TVAQEditCtrlBaseInit* Init) override;
    bool Destroy(IVAQEC_Container* Container, IVAQEditController* Controller) override;
    IVAQEC_Container* CreateECContainer(TVAQViewControl* Control) override;
    void DestroyECContainer(IVAQEC_Container* Container) override;

private:
    std::map<uint32_t, TCreator> FCreators;
};

} // namespace EC_ns
