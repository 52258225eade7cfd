// The active project and its global data for the controllers of the project-wide lists.
#include "VAQPXLogic/Global/GlobalProject.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

namespace Pxd_ns {

namespace {
// An integer constant that answers this has no value.
constexpr int32_t NoValue = 0x7FFFFFFA;
} // namespace

IPXProject* ActiveProject() {
    auto* App = dynamic_cast<IVAQPXAppBase*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetActiveProject() : nullptr;
}

IGlobalData* GlobalDataOf(IPXProject* Project) {
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    return Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
}

unsigned ProjectDeviceCount(IPXProject* Project) {
    Bo_ns::IBOBaseVector* Devices = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    return Devices != nullptr ? Devices->Size() : 0;
}

unsigned LimitConst(IPXObject* Object, const char16_t* Key) {
    if (Object == nullptr)
        return 0;
    const int32_t Value = Object->GetConst(Key, nullptr, 0, 0);
    return Value == NoValue ? 0u : static_cast<unsigned>(Value);
}

} // namespace Pxd_ns
