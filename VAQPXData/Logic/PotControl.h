// TPotControl: a logic-driven move of a console's pot: two start conditions, each blending the pot to its target level
// over its blend time in its blend mode.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TLogicID;
class TPotID;

// The pot control holds no address of its own; it refers to two logic ids and one pot id. A stream
// written by a file filter carries, after the values, a description of the pot ("&EPI", child id 2)
// for the device, made by the registered maker; it is never read back.
class TPotControl : public TPXXMLObject, public IPotControl {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPotControl";
    static constexpr uint32_t ExtPotInfoID = 2;

    explicit TPotControl(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the ten properties; then, when a file filter writes on the main thread and a maker
    // is registered, "&EPI" unless the filter streams values only. A read skips a next block of id 2.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"PC"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another pot control only: both start conditions, the pot id, label and all blend settings.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- IPotControl
    IPXObject* AsPXObject() override { return this; }

    // The properties' ids, or null.
    TLogicID* GetStartCondition(bool Second);
    TPotID* GetPot();

    // Whether the filter writes a file or stream (binary forms, XML, JSON), not a pass over the tree.
    static bool WritesStream(Bo_ns::TBlockFilter* Filter);
};

} // namespace Pxd_ns
