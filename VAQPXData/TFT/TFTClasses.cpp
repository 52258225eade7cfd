// RegisterTFTClasses: the creator rows of the TFT scheme, views, controls, container types and flexible key positions.
#include "VAQPXData/TFT/TFTClasses.h"

#include "VAQPXData/TFT/TFTContainerType.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/TFT/TFTFlexKeyPos.h"
#include "VAQPXData/TFT/TFTScheme.h"
#include "VAQPXData/TFT/TFTView.h"

namespace Pxd_ns {

void RegisterTFTClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TTFTScheme", "Pxd_ns::TTFTScheme", A, "", &TTFTScheme::Create},
        {"TTFTView", "Pxd_ns::TTFTView", A, "", &TTFTView::Create},
        {"TTFTControl", "Pxd_ns::TTFTControl", A, "", &TTFTControl::Create},
        {"TTFTContainerType", "Pxd_ns::TTFTContainerType", A, "", &TTFTContainerType::Create},
        {"TTFTFlexKeyPosInfo", "Pxd_ns::TTFTFlexKeyPosInfo", A, "", &TTFTFlexKeyPosInfo::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
