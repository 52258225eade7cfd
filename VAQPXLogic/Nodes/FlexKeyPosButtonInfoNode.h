// TFlexKeyPosButtonInfoNode: the tree node of one button-info property of a flexible key position, with the item-id
// reference the property stores and the node text; it follows the property's owner and never outlives it.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IBlockObject;
class IItemIDRefBase;
class IVAQProperty;
class TVAQPropertyRef;
} // namespace Bo_ns

namespace Px_ctrls {

inline constexpr Bo_ns::TVAQClassID ClassID_FlexKeyPosButtonInfoNode{
    0xEFCFB00B, 0x0898, 0x416E, {0xB1, 0xB4, 0x1C, 0x73, 0x99, 0x06, 0xCE, 0x06}};

class TFlexNodeOwnerRef;

class TFlexKeyPosButtonInfoNode : public Bo_ns::TVAQEditObject, public Bo_ns::IVAQClass {
public:
    static constexpr const Bo_ns::TVAQClassID& ClassID = ClassID_FlexKeyPosButtonInfoNode;
    static constexpr const char* ClassName = "\"\"::TFlexKeyPosButtonInfoNode";
    static constexpr const char16_t NoPropertyText[] = u"<NO Prop.Data>";
    static constexpr const char16_t NoProviderText[] = u"<NO IDProvider>";
    static constexpr const char16_t NoIDRefText[] = u"<NO IDRef.Data>";

    // A node without property, with the class information given (none: one of its own), initialised.
    explicit TFlexKeyPosButtonInfoNode(Bo_ns::TVAQClassInfo* ClassInfo = nullptr);
    // A node on the property (null: none), initialised.
    explicit TFlexKeyPosButtonInfoNode(Bo_ns::IVAQProperty* Property);
    TFlexKeyPosButtonInfoNode(const TFlexKeyPosButtonInfoNode&) = delete;
    TFlexKeyPosButtonInfoNode& operator=(const TFlexKeyPosButtonInfoNode&) = delete;
    ~TFlexKeyPosButtonInfoNode() override;

    // The class broker's create function: a node without property on the class information given.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Sets the class id, then the id reference and the text from the property while its owner lives.
    void Init();

    // ---- edit object
    UnicodeString GetLabel() override { return FText; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    // Another node on the same property (two nodes without one are alike too).
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    // ---- class identity
    // Another node of this class: its property, then Init (true); other objects change nothing (false).
    bool Assign(Bo_ns::IVAQClass* Source) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // The property the node stands for, empty once its owner is gone (or when it never had one); looked up anew on
    // each call, so a reference never outlives the owner.
    Bo_ns::TVAQPropertyRef GetPropertyData() const;
    // The item-id reference the property holds, or null (also once the owner is gone).
    Bo_ns::IItemIDRefBase* GetIDRef() const;

private:
    friend class TFlexNodeOwnerRef;

    void SetProperty(Bo_ns::IVAQProperty* Property);
    Bo_ns::IVAQProperty* LiveProperty() const;
    void OwnerLost();

    // The property's owner, followed through its id path; the property is found by its name in it.
    std::unique_ptr<TFlexNodeOwnerRef> FOwner;
    UnicodeString FPropertyName;
    UnicodeString FText;
};

// Registers the node class with the class broker; a second call does nothing.
void RegisterFlexKeyPosButtonInfoNode();

} // namespace Px_ctrls
