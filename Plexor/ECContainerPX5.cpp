// The program's container of edit controllers.
#include "ECContainerPX5.h"

#include "PX5AppIntf.h"

#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Plexor_ns {

TVAQECContainerPX5::TVAQECContainerPX5(void* Owner) : FOwner(Owner) {}

TVAQECContainerPX5::~TVAQECContainerPX5() {
    UnregisterFromApp(nullptr);
    RemoveAllControllers();
}

void TVAQECContainerPX5::RegisterWithApp(EC_ns::IVAQEditController* Controller) {
    const std::vector<EC_ns::IVAQEditController*> Controllers = GetControllers();
    for (EC_ns::IVAQEditController* Each : Controllers) {
        if (Controller != nullptr && Each != Controller)
            continue;
        auto* Base = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Each);
        if (Base == nullptr || Base->GetOption(ecoRegisteredWithApp))
            continue;
        Base->SetOption(ecoRegisteredWithApp, true);
        EC_ns::SendToECApp(Vaqapp::VAQ_WM_EC_ANNOUNCE, reinterpret_cast<WPARAM>(Each), 0);
    }
}

void TVAQECContainerPX5::UnregisterFromApp(EC_ns::IVAQEditController* Controller) {
    const std::vector<EC_ns::IVAQEditController*> Controllers = GetControllers();
    for (EC_ns::IVAQEditController* Each : Controllers) {
        if (Controller != nullptr && Each != Controller)
            continue;
        auto* Base = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Each);
        if (Base == nullptr || !Base->GetOption(ecoRegisteredWithApp))
            continue;
        Base->SetOption(ecoRegisteredWithApp, false);
        EC_ns::SendToECApp(Vaqapp::VAQ_WM_EC_WITHDRAW, reinterpret_cast<WPARAM>(Each), 0);
        Base->SetEditMode(EC_ns::cmOff);
    }
}

IVaqPX5App* TVAQECContainerPX5::GetApplication() const {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    return App != nullptr ? dynamic_cast<IVaqPX5App*>(App) : nullptr;
}

} // namespace Plexor_ns
