// IHWResource: one named value of a function block or an interface (resource, rule or constant) as its readers see it:
// the record and the hash of its name.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <cstdint>

namespace Hwinfo_ns {

// The record's values are read through its property manager: "Name", "Value", "Units", "Condition", "Description".
class IHWResource {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // The hash of "Name", computed once and kept in "Hash".
    virtual uint32_t GetHash() = 0;

protected:
    ~IHWResource() = default;
};

// A text of the resource record ("Name", "Condition"); empty for none.
inline UnicodeString ResourceTextOf(IHWResource* Resource, std::u16string_view Name) {
    IHWInfo* Record = Resource != nullptr ? Resource->GetHWInfo() : nullptr;
    IVAQPropertyManager* Properties = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Properties != nullptr ? Properties->GetPropText(Name, nullptr, u"") : UnicodeString();
}

// The "Value" of the resource record; 0 for none.
inline int32_t ResourceValueOf(IHWResource* Resource) {
    IHWInfo* Record = Resource != nullptr ? Resource->GetHWInfo() : nullptr;
    IVAQPropertyManager* Properties = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Properties != nullptr ? Properties->GetPropValue<int32_t>(u"Value") : 0;
}

} // namespace Hwinfo_ns
