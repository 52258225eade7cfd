// THWPatch (one step of a part's revision update) and THWRouting (one static routing of a function block).
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartInfo.h"
#include "Platform/XmlDocument.h"

namespace Hwinfo_ns {

// Values, in stream order: "Type", "OldValue", "NewValue", "FromRev", "ToRev", "PatchTime", "BufferID".
class THWPatch : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWPatchClassID;

    explicit THWPatch(IBlockObject* Parent);
    // "Patch from <FromRev> - <ToRev>" in eight hexadecimal digits each.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    // A patch element: "type", "OldValue", "NewValue", "FromRev", "ToRev", "BufferID" (missing:
    // 0x7FFFFFFA) and "Time" as "PatchTime" (missing: 0).
    void ReadElement(const Platform::TXmlNode& Node);
};

// "Offset" and "Count" of the channels routed from the input port (block id bits 16-31) to the
// output port (bits 0-15).
class THWRouting : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWRoutingClassID;

    explicit THWRouting(IBlockObject* Parent);
    // "Static routing info".
    UnicodeString GetDisplayName() override { return u"Static routing info"; }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    // The block id of the routing from the input to the output port.
    static constexpr uint32_t RoutingID(uint32_t PortIn, uint32_t PortOut) noexcept { return (PortIn << 16) + PortOut; }
};

} // namespace Hwinfo_ns
