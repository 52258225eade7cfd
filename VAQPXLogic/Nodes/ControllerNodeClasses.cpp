// The registration of the row classes.
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

namespace Px_ctrls {

namespace {

template <class T>
void RegisterOnce(Bo_ns::TVAQClassBroker& Broker) {
    if (!Broker.IsRegistered(&T::ClassID))
        Broker.Register(&T::ClassID, &T::Create, T::ClassName, nullptr);
}

} // namespace

void RegisterControllerNodeClasses() {
    Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
    RegisterOnce<TCtrlHWPartData>(Broker);
    RegisterOnce<TCtrlIOUnitBrowseData>(Broker);
    RegisterOnce<TCtrlPortNodeData>(Broker);
    EC_ns::RegisterActionParamTypes();
}

void UnregisterControllerNodeData() {
    EC_ns::ReleaseActionParamTypes();
}

} // namespace Px_ctrls
