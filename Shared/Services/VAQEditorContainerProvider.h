// IVAQEditorContainerProvider: what the application object gives the editor containers (controller factory,
// temporary objects, GUI definitions, item register, captions, controller containers, conditions).
#pragma once

#include "Platform/UnicodeString.h"

namespace Bo_ns {
class IBlockObject;
class IItemRegister;
class IVAQClass;
class IVAQXMLDefinitionProvider;
} // namespace Bo_ns

namespace EC_ns {
class IVAQEditControllerFactory;
class IVAQEC_Container;
} // namespace EC_ns

// The operations keep this order: editor containers rely on it.
class IVAQEditorContainerProvider {
public:
    // The application's controller factory.
    virtual EC_ns::IVAQEditControllerFactory* GetControllerFactory() = 0;
    // A new object of the XML class outside any project; null for a class the hardware database
    // does not declare. The caller gives it back with ReleaseTempObject.
    virtual Bo_ns::IBlockObject* CreateTempObject(const UnicodeString& ClassName) = 0;
    // Deletes the object when it is a project object; anything else is left alone.
    virtual void ReleaseTempObject(Bo_ns::IBlockObject* Object) = 0;
    // The XML class registry of the loaded hardware database; null without one.
    virtual Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() = 0;
    // The item register of the active project; null without one.
    virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
    // The caption of a qualified property name, or the default when none is known.
    virtual UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) = 0;
    // A new edit-controller container for a frame (the owner, an opaque window-layer object), and
    // its release.
    virtual EC_ns::IVAQEC_Container* CreateECContainer(void* Owner) = 0;
    virtual void ReleaseECContainer(EC_ns::IVAQEC_Container* Container) = 0;
    // The value of a condition expression with the object as its context through the hardware database's
    // expression evaluator; 1 means the condition holds.
    virtual int32_t EvaluateCondition(Bo_ns::IVAQClass* Object, const UnicodeString& Text) = 0;

protected:
    ~IVAQEditorContainerProvider() = default;
};
