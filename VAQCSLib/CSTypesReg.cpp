// Registration of the device protocol's classes with the class broker.
#include "VAQCSLib/CSTypesReg.h"

#include "VAQCSLib/ErrorMessages.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <mutex>

namespace Vaqcslib_ns {

void RegisterCSTypes() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
        if (!Broker->IsRegistered(&TUDPMsgV6::ClassID))
            Broker->RegisterClass<TUDPMsgV6>();
        InitErrorMessages();
    });
}

} // namespace Vaqcslib_ns
