// THWChangeMessage: one change of the hardware definitions, with the version that brought it, a text, an action and a
// severity.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "Platform/XmlDocument.h"

namespace Hwinfo_ns {

// The record's block id is the version of the change; "ChangeID" shows it. "Message", "Action"
// and "Severity" are streamed in the block "Values".
class THWChangeMessage : public THWInfo {
public:
    static constexpr TVAQClassID ClassID{0x317308DA, 0xA482, 0x4167, {0xBB, 0x85, 0xDE, 0x43, 0xAB, 0x71, 0xE2, 0x80}};

    explicit THWChangeMessage(IBlockObject* Parent);

    int16_t DoIOObject(TBlockFilter* Filter) override;

    // A "MESSAGE" element: "Version" (default 0x7FFFFFFA) as the id, the element's text as
    // "Message", "Action" (default 0x7FFFFFFA) and "Severity" (default 4).
    void ReadXML(const Platform::TXmlNode& Node);

private:
    bool GetChangeID(Bo_ns::TVAQPropertyData& Value);
};

} // namespace Hwinfo_ns
