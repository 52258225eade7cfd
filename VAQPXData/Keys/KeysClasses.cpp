// RegisterKeysClasses: the creator rows of keys, the virtual-keys carrier and the TFT key-carrier assistant.
#include "VAQPXData/Keys/KeysClasses.h"

#include "VAQPXData/Keys/Key.h"
#include "VAQPXData/Keys/VirtualKeysCarrier.h"

namespace Pxd_ns {

void RegisterKeysClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TKey", "Pxd_ns::TKey", A, "", &TKey::Create},
        {"TVirtualKeysCarrier", "Pxd_ns::TVirtualKeysCarrier", A, "", &TVirtualKeysCarrier::Create},
        {"TKeyCarrierAssistantPage", "Pxd_ns::TKeyCarrierAssistantPage", A, "", nullptr},
        {"TKeyCarrierAssistant", "Pxd_ns::TKeyCarrierAssistant", A, "", nullptr},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
