// RegisterKeysClasses: the creator rows of keys, the virtual-keys carrier and the TFT key-carrier assistant.
#include "VAQPXData/Keys/KeysClasses.h"

namespace Pxd_ns {

void RegisterKeysClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TKey", "Pxd_ns::TKey", A, "", nullptr},
        {"TVirtualKeysCarrier", "Pxd_ns::TVirtualKeysCarrier", A, "", nullptr},
        {"TKeyCarrierAssistantPage", "Pxd_ns::TKeyCarrierAssistantPage", A, "", nullptr},
        {"TKeyCarrierAssistant", "Pxd_ns::TKeyCarrierAssistant", A, "", nullptr},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
