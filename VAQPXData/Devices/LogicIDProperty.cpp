// The logic-id property of timers and control links.
#include "VAQPXData/Devices/LogicIDProperty.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {
constexpr uint32_t LogicIDPropertyRegister = 1;
} // namespace

TVAQPropertyInfoTypesEx LogicIDReferenceProp(TPXObject& Owner, const char16_t* Name) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_LOGICID")) == nullptr)
        return PropHeld(Name, ttypUInt32);
    IPXProject* Project = Owner.GetProject();
    void* Register = ProjectValueRegister(Project, LogicIDPropertyRegister);
    return PropHeld(Name, ttyp(UnicodeString(u"PX5_LOGICID"), &Owner,
                               TVAQVarParam(TVAQPropertyData(Register), TVAQPropertyData(UnicodeString(Name)),
                                            TVAQPropertyData(uint32_t{2}))));
}

} // namespace Pxd_ns
