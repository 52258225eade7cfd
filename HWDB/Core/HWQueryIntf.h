// What the queries of the hardware database need of the interface-rule context and of the port names of a view.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"

#include <cstdint>
#include <functional>

namespace Hwinfo_ns {

// The interface-rule context that a caller passes to ListInterfaces: two numbers for the log and
// the name of the rule outcome per interface ("$NONE": no connection).
class IHWInterfaceRuleContext {
public:
    virtual uint32_t GetContextType() = 0;
    virtual uint32_t GetContextMode() = 0;
    virtual UnicodeString GetOutcomeName(IHWInfo* Interface) = 0;

protected:
    ~IHWInterfaceRuleContext() = default;
};

// Names the port of a port info (ListViewPorts).
using THWPortNameFunc = std::function<UnicodeString(uint32_t PortInfo)>;

} // namespace Hwinfo_ns
