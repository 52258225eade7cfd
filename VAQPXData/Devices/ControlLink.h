// TControlLink and TControlLinkCondition: a module of the device tied to modules on other hosts, each condition naming
// the trigger logic id and the remote end addressed while the trigger is active.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

// One condition: "Trigger" (a logic id), "RemoteAddress" (IPv4, first part in the high byte),
// "RemoteModuleID" and "RemoteHost" (a host name or dotted address).
class TControlLinkCondition : public TPXXMLObject, public IControlLinkCondition {
public:
    static constexpr const char* ClassName = "Pxd_ns::TControlLinkCondition";
    static constexpr const char16_t* XMLClassKey = u"TControlLinkCondition";
    // Streams older than this carried the remote end as an address only.
    static constexpr int64_t RemoteHostDataVersion = 0x0A010000;

    explicit TControlLinkCondition(Bo_ns::IBlockObject* Parent);
    ~TControlLinkCondition() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": every property in stream order; reading an older stream carries the address over into
    // "RemoteHost".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The owning link's display name, ".", and the text of "RemoteIP" (empty without one).
    UnicodeString GetDisplayName() override;
    // From another condition: the host, the trigger's value and the remote module id; not the address.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    IPXObject* AsPXObject() override { return this; }

private:
    uint32_t FRemoteAddress = 0;
    uint16_t FRemoteModuleID = 0;
};

// A link: "Label", "LocalModuleID" and its conditions (child 2, "&Conditions").
class TControlLink : public TPXXMLObject, public IControlLink {
public:
    static constexpr const char* ClassName = "Pxd_ns::TControlLink";
    static constexpr const char16_t* XMLClassKey = u"TControlLink";
    static constexpr uint32_t ConditionsChildID = 2;

    explicit TControlLink(Bo_ns::IBlockObject* Parent);
    ~TControlLink() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with every property, then "&Conditions" unless only values are streamed.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"CTL"; }
    // From another link: the label, "LocalModuleID", and a copy of each of its conditions appended
    // after the conditions already here.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetConditions() override { return &FConditions; }

private:
    TPXObjectVec FConditions;
    uint16_t FLocalModuleID = 0;
};

} // namespace Pxd_ns
