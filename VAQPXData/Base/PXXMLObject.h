// TPXXMLObject: the project object whose named properties come, wholly or in part, from an XML class of the hardware
// database.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <cstdint>

namespace Bo_ns {
class IItemRegister;
}

namespace Pxd_ns {

// A project object joined with the XML-defined part. The class is selected when the object is built;
// the part keeps the class, builds the declared properties and streams them; the object answers
// what the part asks of its owner. A derived class passes its class key and declares its own fixed
// properties in code as any project object does.
class TPXXMLObject : public TPXObject, public IPXXMLDefinedOwner, public IPXXMLObject, public TVAQXMLDefined {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXXMLObject";
    // The block flag that makes the class key the element name.
    static constexpr uint16_t ClassKeyElemNameFlag = 2;

    TPXXMLObject(Bo_ns::IBlockObject* Parent, uint32_t ID, const UnicodeString& ClassKey, bool Notify,
                 uint16_t BlockFlags);
    // The class broker's form: parameter 0 is the data type (a TVAQXMLObjectDef) that names the class,
    // parameter 1, when given, the initial-value text.
    TPXXMLObject(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    ~TPXXMLObject() override;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The plain object streams the XML part only: "XMLSchema" and the declared properties.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Binds the class of the same name afresh and rebuilds the declared properties from it; true, so
    // that the property upgrade always follows.
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    // The class's searchable names, else all properties; then the names the database excludes.
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // The selected class name (upper case, prefix kept); without one the type name after "::".
    virtual UnicodeString GetXMLClassLabel();
    virtual UnicodeString GetXMLDefaultText() { return UnicodeString(); }
    // The item register of the object's project; null without a project.
    virtual Bo_ns::IItemRegister* GetItemRegister();

    // ---- what the XML-defined part asks its owner
    // The class-definition registry of the hardware database; null without one.
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override;
    // True for an empty text; otherwise true exactly when the expression evaluator answers 1.
    bool EvaluateCondition(const UnicodeString& Condition) override;
    Bo_ns::IVAQPropertyManager* GetPropertyManager() override { return AsPropertyManager(); }
    void* GetProjectService() override { return GetItemRegister(); }

    // ---- IPXXMLObject
    UnicodeString GetXMLObjectClassName() override { return GetXMLClassName(false); }

private:
    // Selects the class of the key and hands its block-filter flags to the block object.
    void SelectClass(const UnicodeString& ClassKey);
    // Applies the initial-value text of the broker's form.
    void ApplyInitialValue(const UnicodeString& Text);
};

} // namespace Pxd_ns
