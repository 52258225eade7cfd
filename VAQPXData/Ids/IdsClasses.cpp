// RegisterIdsClasses: the creator rows of the id values, provider ids and providers.
#include "VAQPXData/Ids/IdsClasses.h"

#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Ids/StreamNameID.h"

namespace Pxd_ns {

void RegisterIdsClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TAudioID", "Pxd_ns::TAudioID", B, "", &TAudioID::Create, &PrepareAudioIDParams},
        {"TLogicID", "Pxd_ns::TLogicID", B, "", &TLogicID::Create, &PrepareLogicIDParams},
        {"TPotID", "Pxd_ns::TPotID", B, "", &TPotID::Create, &PreparePotIDParams},
        {"TLogicProviderID", "Pxd_ns::TLogicProviderID", B, "", &TLogicProviderID::Create,
         &PrepareLogicProviderIDParams},
        {"TPotProviderID", "Pxd_ns::TPotProviderID", B, "", &TPotProviderID::Create, &PreparePotProviderIDParams},
        {"TPXIDProvider", "Pxd_ns::TPXIDProvider", A, "", &TPXIDProvider::Create},
        {"TAudioIDProvider", "Pxd_ns::TAudioIDProvider", A, "", &TAudioIDProvider::Create},
        {"TStreamNameID", "Pxd_ns::TStreamNameID", B, "", &TStreamNameID::Create, &PrepareStreamNameIDParams},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
