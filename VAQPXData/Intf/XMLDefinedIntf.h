// The XML-defined part of project objects as the model calls it: the part's operations, what the part asks its owner,
// and the port that makes a part for an owner.
#pragma once

#include "Platform/UnicodeString.h"

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace Pxd_ns {

// What an XML-defined part asks the object it belongs to.
class IPXXMLDefinedOwner {
public:
    // The registry of XML class definitions, opaque to the model; null when there is none.
    virtual void* GetXMLClassRegistry() = 0;
    // Whether a property definition's condition holds.
    virtual bool EvaluateCondition(const UnicodeString& Condition) = 0;
    // The manager that receives the defined properties.
    virtual Bo_ns::IVAQPropertyManager* GetPropertyManager() = 0;
    // The owner's project service; not used by the part.
    virtual void* GetProjectService() = 0;

protected:
    ~IPXXMLDefinedOwner() = default;
};

// The properties of an object that an XML class definition of the hardware database declares.
class IPXXMLDefined {
public:
    virtual ~IPXXMLDefined() = default;
    // Takes the class of the name (upper-cased by the part) and builds its properties; true.
    virtual bool SetXMLClass(const UnicodeString& ClassName) = 0;
    // Looks the class definition up again (with Force also when one is held); true when one was
    // found or it changed, so that the properties must be built again.
    virtual bool ReloadXMLClass(bool Force) = 0;
    // Builds the properties of the current definition: the numbered groups, or group 0 only.
    virtual void InitXMLProperties(bool Numbered) = 0;
};

// Makes the XML-defined part of an owner; the library that implements the parts sets it once.
using TPXXMLDefinedFactory = IPXXMLDefined* (*)(IPXXMLDefinedOwner* Owner);

// Setting replaces the previous one and answers it; null: objects are made without the part.
TPXXMLDefinedFactory SetXMLDefinedFactory(TPXXMLDefinedFactory Factory) noexcept;
TPXXMLDefinedFactory GetXMLDefinedFactory() noexcept;

} // namespace Pxd_ns
