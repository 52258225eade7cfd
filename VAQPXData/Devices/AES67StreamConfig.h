// TAES67StreamConfig: the settings of one AES67 stream of a console, all of them properties of the XML class
// "TAES67StreamConfig".
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

namespace Pxd_ns {

// The program addresses one setting by name, "Source". Without the XML class the configuration
// streams only its fixed project-object data.
class TAES67StreamConfig : public TPXXMLObject, public IAES67StreamConfig {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAES67StreamConfig";
    static constexpr const char16_t* XMLClassKey = u"TAES67StreamConfig";

    explicit TAES67StreamConfig(Bo_ns::IBlockObject* Parent);
    ~TAES67StreamConfig() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Any reference from or to a stream configuration is accepted, whatever the devices.
    bool IsCompatibleRef(ILogicID* A, ILogicID* B) override { return true; }

    IPXObject* GetPXObject() override { return this; }
};

} // namespace Pxd_ns
