// The XML-defined part of project objects as the model calls it: the part's operations, what the part asks its owner,
// the expression engine that runs the definitions' hooks, the port that makes a part for an owner, and the objects of
// XML-declared classes.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class IVAQClass;
class IVAQProperty;
class IVAQPropertyManager;
class IVAQXMLDefinitionProvider;
class TBlockFilter;
class TVAQPropertyData;
class TXMLClassDef;
} // namespace Bo_ns

namespace Pxd_ns {

// An object of an XML-declared class.
class IPXXMLObject {
public:
    // The name of the object's XML class ("KeyFunction.OOVarLPHP").
    virtual UnicodeString GetXMLObjectClassName() = 0;

protected:
    ~IPXXMLObject() = default;
};

// What an XML-defined part asks the object it belongs to.
class IPXXMLDefinedOwner {
public:
    // The registry of XML class definitions; null when there is none.
    virtual Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() = 0;
    // Whether a property definition's condition holds.
    virtual bool EvaluateCondition(const UnicodeString& Condition) = 0;
    // The manager that receives the defined properties.
    virtual Bo_ns::IVAQPropertyManager* GetPropertyManager() = 0;
    // The owner's project service; not used by the part.
    virtual void* GetProjectService() = 0;
    // Whether rebuilds build the numbered groups (true) or group 0 only.
    virtual bool UseNumberedGroups() { return true; }
    // An event of a defined property (1 before a change, 2 after it, 4 after init) with its
    // expression; true when the owner handled it, so the expression is not run.
    virtual bool OnXMLPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Event, const UnicodeString& Expression) {
        return false;
    }
    // The property whose value selects the owner's class (empty: none). When it changed, the part asks the owner
    // to take the class the value selects and then runs the change hook that the property has in that class.
    virtual UnicodeString GetClassSelectorName() { return {}; }
    virtual void UpdateXMLClassFromFunction() {}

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
    // Forgets the validity of the conditional properties and the class; the properties go.
    virtual void ClearXMLClass() {}
    // Streams the schema block and the groups of the owner's object; called from the owner's own
    // stream operation with its block object.
    virtual int16_t DoIOObject(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Owner) { return 0; }
    // The definition the properties come from, or null.
    virtual const Bo_ns::TXMLClassDef* GetXMLClassDef() { return nullptr; }
    // The class name; with AfterDot the part after its first '.'.
    virtual UnicodeString GetXMLClassName(bool AfterDot) { return {}; }
    // A vector group made again with Count items; -1 when the group is missing or no vector group.
    virtual int32_t FillPropertyGroup(uint32_t Group, uint32_t Count) { return -1; }
};

// Runs the expression hooks of defined properties, with the owner as context. The logic system
// answers it; without one the hooks are not run.
class IPXExpressionEngine {
public:
    virtual void RunExpression(const UnicodeString& Expression, IPXXMLDefinedOwner* Context) = 0;
    // Evaluates the text against the context (which may be null) into the value and answers the
    // engine's code: 1 success, 250 success that reads as not true, 251 an operand failed, 255 an
    // identifier was not resolved or the text did not parse. For callers without an XML-defined
    // owner; an engine that cannot evaluate answers 255 and leaves the value as it was.
    virtual uint8_t Evaluate(const UnicodeString& Text, Bo_ns::IVAQClass* Context, Bo_ns::TVAQPropertyData& Value) {
        return 255;
    }

protected:
    ~IPXExpressionEngine() = default;
};

// Setting replaces the previous engine and answers it; null: no engine.
IPXExpressionEngine* SetXMLExpressionEngine(IPXExpressionEngine* Engine) noexcept;
IPXExpressionEngine* GetXMLExpressionEngine() noexcept;

// Makes the XML-defined part of an owner; the library that implements the parts sets it once.
using TPXXMLDefinedFactory = IPXXMLDefined* (*)(IPXXMLDefinedOwner* Owner);

// Setting replaces the previous one and answers it; null: objects are made without the part.
TPXXMLDefinedFactory SetXMLDefinedFactory(TPXXMLDefinedFactory Factory) noexcept;
TPXXMLDefinedFactory GetXMLDefinedFactory() noexcept;

} // namespace Pxd_ns
