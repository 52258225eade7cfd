// The controller factory and the base container of controllers.
#include "VAQPXLogic/Framework/ECFactory.h"

#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <algorithm>

namespace EC_ns {

void TVAQECContainerBase::RegisterController(IVAQEditController* Controller) {
    if (Controller && std::find(FControllers.begin(), FControllers.end(), Controller) == FControllers.end())
        FControllers.push_back(Controller);
}

bool TVAQECContainerBase::ForgetController(IVAQEditController* Controller) {
    auto It = std::find(FControllers.begin(), FControllers.end(), Controller);
    if (It == FControllers.end())
        return false;
    FControllers.erase(It);
    return true;
}

void TVAQECFactory::RegisterKind(uint32_t Kind, TCreator Creator) {
    FCreators[Kind] = std::move(Creator);
}

IVAQEditController* TVAQECFactory::Create(IVAQEC_Container* Container, uint32_t Kind, TVAQEditCtrlBaseInit* Init) {
    auto It = FCreators.find(Kind);
    if (It == FCreators.end() || !It->second)
        return nullptr;
    TVAQEditControllerBase* Controller = It->second(Container, Init);
    if (!Controller)
        return nullptr;
    try {
        Controller->Initialize();
    } catch (...) {
        delete Controller;
        throw;
    }
    if (Container)
        Container->RegisterController(Controller);
    else
        SendToECApp(VAQ_WM_EC_ANNOUNCE, WPARAM(static_cast<IVAQEditController*>(Controller)), 0);
    return Controller;
}

bool TVAQECFactory::Destroy(IVAQEC_Container* Container, IVAQEditController* Controller) {
    auto* Base = dynamic_cast<TVAQEditControllerBase*>(Controller);
    if (!Base)
        return false;
    if (Container)
        Container->ForgetController(Controller);
    else
        SendToECApp(VAQ_WM_EC_WITHDRAW, WPARAM(Controller), 0);
    Base->SetContainer(nullptr);
    Base->SetEditMode(cmOff);
    Base->DestroyDeferred();
    return true;
}

IVAQEC_Container* TVAQECFactory::CreateECContainer(TVAQViewControl* Control) {
    auto* Container = new TVAQECContainerBase(Control);
    Container->Start();
    return Container;
}

void TVAQECFactory::DestroyECContainer(IVAQEC_Container* Container) {
    if (!Container)
        return;
    Container->Stop();
    Container->RemoveAllControllers();
    delete Container;
}

} // namespace EC_ns
