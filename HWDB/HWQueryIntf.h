// What the queries of the hardware database need of interface records, part views and the interface-rule context: narrow interfaces that those records implement.
#pragma once

#include "HWDB/HWInfoIntf.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Hwinfo_ns {

// An interface record as the queries see it.
class IHWQInterface {
public:
    // The interface it is mapped to through "MapUnit" and "MapPort", or itself.
    virtual IHWInfo* GetEffectiveInterface() = 0;
    // Whether it has a resource whose id is the hash.
    virtual bool HasResourceID(uint32_t Hash) = 0;
    // Its type text ("IFType", or the text of the interface it refers to).
    virtual UnicodeString GetTypeText() = 0;
    // Appends the values of its own "KeyValue" relation of the option; answers their count.
    virtual int32_t ListOptionValues(const UnicodeString& Option, TObjectsList* List) = 0;

protected:
    ~IHWQInterface() = default;
};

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

// A part view as the port listing sees it: the ids of its paint commands in order.
class IHWQPartView {
public:
    virtual void GetCommandIDs(std::vector<uint32_t>& IDs) = 0;

protected:
    ~IHWQPartView() = default;
};

// Names the port of a port info (ListViewPorts).
using THWPortNameFunc = std::function<UnicodeString(uint32_t PortInfo)>;

} // namespace Hwinfo_ns
