// TAES67StreamConfig: construction under its class id.
#include "VAQPXData/Devices/AES67StreamConfig.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

TAES67StreamConfig::TAES67StreamConfig(Bo_ns::IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, true, 0) {
    if (const Bo_ns::TVAQClassID* ID = FindPXClassID("TAES67StreamConfig"))
        SetClassInfo(ID);
}

TAES67StreamConfig::~TAES67StreamConfig() = default;

Bo_ns::IVAQClass* TAES67StreamConfig::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Config = new TAES67StreamConfig(Parent);
    ClassInfo = Config->GetClassInfo();
    return static_cast<TPXObject*>(Config);
}

} // namespace Pxd_ns
