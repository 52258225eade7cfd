// The classes a project file holds, registered for the benchmarks that make and open projects through the project
// manager: the project classes with the string values and object tags of the documentation data.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Project/PXClassCreators.h"

namespace BenchProject {

inline void RegisterClasses() {
    Bo_ns::InitPropertyInfo();
    Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                        &Bo_ns::TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
        Bo_ns::RegisterObjectTagClasses(Broker);
    Pxd_ns::RegisterProjectClasses();
}

} // namespace BenchProject
