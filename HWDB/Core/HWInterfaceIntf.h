// IHWInterface: one port of a hardware part as the unit context and the project model use it: its connections,
// effective type, mapping, resources, parameters, name and numbers.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <cstdint>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Hwinfo_ns {

class THWInterface;

class IHWInterface {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // Whether the relation table of the data set names the two effective types (either way).
    virtual bool CanConnect(IHWInterface* Other, IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) = 0;
    // Whether the relation table of the data set lists the term under the effective type.
    virtual bool IsRelated(const UnicodeString& Term, IUnitPortManager* PortManager) = 0;
    // The port of a sub-part that this port stands for: itself without a mapping, null when the
    // mapping names nothing. Computed once.
    virtual IHWInterface* GetMappedInterface() = 0;
    // The effective type in the unit context: through the unit's mapping, then the bound rule,
    // else "IFType".
    virtual UnicodeString GetIFType(IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) = 0;
    virtual bool HasResourceNamed(const UnicodeString& Name) = 0;
    virtual bool HasResource(uint32_t ID) = 0;
    // "<part name>.<Name>", or "" while the interface is under no part.
    virtual UnicodeString GetFullName() = 0;
    virtual uint32_t GetParamCount() = 0;
    // The parameter, 0 beyond the parameters.
    virtual uint32_t GetParam(uint32_t Index) = 0;
    virtual Bo_ns::IBOBaseVector* GetResources() = 0;
    // The record behind the interface, or null when it is another kind of object.
    virtual THWInterface* AsHWInterface() noexcept { return nullptr; }

protected:
    ~IHWInterface() = default;
};

// The interface record's "Name" text; empty for none.
inline UnicodeString GetInterfaceName(IHWInterface* Interface) {
    IHWInfo* Record = Interface != nullptr ? Interface->GetHWInfo() : nullptr;
    IVAQPropertyManager* Properties = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Properties != nullptr ? Properties->GetPropText(u"Name", nullptr, u"") : UnicodeString();
}

// A number of the interface record ("MapUnit", "MapPort"); 0 for none.
inline uint32_t GetInterfaceNumber(IHWInterface* Interface, std::u16string_view Name) {
    IHWInfo* Record = Interface != nullptr ? Interface->GetHWInfo() : nullptr;
    IVAQPropertyManager* Properties = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Properties != nullptr ? Properties->GetPropValue<uint32_t>(Name) : 0;
}

} // namespace Hwinfo_ns
