// The information text the painter shows beside a highlighted command: what unit or part the command belongs to and,
// for a port, which port record names it and that record's text.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class IIOUnit;

// The number of the port record whose text the unit's port shows, and that text (the user's name of the interface,
// else the record's name). A unit's own port names its own record; a port of a component or sub-unit that its package
// or parent maps onto one of its own ports shows that port's record. Port 0 or a unit that is none: 0 and no text.
uint16_t UPPortTextRecord(IIOUnit* Unit, uint16_t Port, UnicodeString& Text);

// In a unit view: the unit's label, and for a port "<label> - <record number>\n-<port text>".
UnicodeString UPUnitCmdInfoText(IIOUnit* Unit, uint16_t Port);

// In a part view: "<type id>/<name> - <description>" of the part, and for a port of a link command "\n- <name of the
// part's port record>" after it. Empty without a part.
UnicodeString UPPartCmdInfoText(Hwinfo_ns::IHWInfoDB* DataBase, Hwinfo_ns::IHWInfo* Part, uint16_t Port,
                                uint32_t IAType);

// The tool command that draws the text at the command's place: black on light yellow, 11 pixels high on screen.
TPaintCmd UPCmdInfoTool(const TPaintCmd& Highlighted, const UnicodeString& Text);

} // namespace Pxd_ns
