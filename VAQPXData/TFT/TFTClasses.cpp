// RegisterTFTClasses: the creator rows of the TFT scheme, views, controls, container types and flexible key positions.
#include "VAQPXData/TFT/TFTClasses.h"

namespace Pxd_ns {

void RegisterTFTClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TTFTScheme", "Pxd_ns::TTFTScheme", A, "", nullptr},
        {"TTFTView", "Pxd_ns::TTFTView", A, "", nullptr},
        {"TTFTControl", "Pxd_ns::TTFTControl", A, "", nullptr},
        {"TTFTContainerType", "Pxd_ns::TTFTContainerType", A, "", nullptr},
        {"TTFTFlexKeyPosInfo", "Pxd_ns::TTFTFlexKeyPosInfo", A, "", nullptr},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
