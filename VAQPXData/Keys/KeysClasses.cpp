// RegisterKeysClasses: the creator rows of keys, the key carriers, panel displays, fader encoders and the TFT
// key-carrier assistant.
#include "VAQPXData/Keys/KeysClasses.h"

#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Keys/FaderEncoder.h"
#include "VAQPXData/Keys/Key.h"
#include "VAQPXData/Keys/KeyCarrierAssistant.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Keys/VirtualKeysCarrier.h"

namespace Pxd_ns {

void RegisterKeysClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TKey", "Pxd_ns::TKey", A, "", &TKey::Create},
        {"TVirtualKeysCarrier", "Pxd_ns::TVirtualKeysCarrier", A, "", &TVirtualKeysCarrier::Create},
        {"TDisplay", "Pxd_ns::TDisplay", A, "", &TDisplay::Create},
        {"TDisplayLine", "Pxd_ns::TDisplayLine", A, "", &TDisplayLine::Create},
        {"TFaderEncoder", "Pxd_ns::TFaderEncoder", A, "", &TFaderEncoder::Create},
        {"TKeyCarrier", "Pxd_ns::TKeyCarrier", A, "", &TKeyCarrierUnit::Create},
        {"TKeyCarrierAssistantPage", "Pxd_ns::TKeyCarrierAssistantPage", A, "", &TKeyCarrierAssistantPage::Create},
        {"TKeyCarrierAssistant", "Pxd_ns::TKeyCarrierAssistant", A, "", &TKeyCarrierAssistant::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
