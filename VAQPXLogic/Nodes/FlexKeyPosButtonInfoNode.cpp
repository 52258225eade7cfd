// The flexible key position's button-info node.
#include "VAQPXLogic/Nodes/FlexKeyPosButtonInfoNode.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Nodes/NodeClassSupport.h"

namespace Px_ctrls {

// The automatic reference of the property's owner. The data objects' provider tells it, by letting go of its resolved
// objects, when an object on its path is deleted: that is the loss of the owner, reported once. The reference's own
// steps (pointing, clearing) report nothing.
class TFlexNodeOwnerRef : public Bo_ns::TUIDAuto {
public:
    explicit TFlexNodeOwnerRef(TFlexKeyPosButtonInfoNode* Node) : FNode(Node) {}
    ~TFlexNodeOwnerRef() override { FNode = nullptr; }

    // Follows the object; true when its path leads to it in the live tree, so that its deletion will be told.
    bool Point(Bo_ns::IBlockObject* Object) {
        FOwnStep = true;
        if (Object)
            SetObject(Object);
        else
            Clear();
        FOwnStep = false;
        if (Object && GetObject() != Object) {
            Point(nullptr);
            return false;
        }
        return Object != nullptr;
    }
    void Unresolve() override {
        const bool Held = !GetResolvedObjects()->empty();
        TUIDAuto::Unresolve();
        if (Held && !FOwnStep && FNode)
            FNode->OwnerLost();
    }

private:
    friend class TFlexKeyPosButtonInfoNode;
    TFlexKeyPosButtonInfoNode* FNode;
    bool FOwnStep = false;
};

TFlexKeyPosButtonInfoNode::TFlexKeyPosButtonInfoNode(Bo_ns::TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo), FOwner(std::make_unique<TFlexNodeOwnerRef>(this)) {
    Init();
}

TFlexKeyPosButtonInfoNode::TFlexKeyPosButtonInfoNode(Bo_ns::IVAQProperty* Property)
    : TFlexKeyPosButtonInfoNode(static_cast<Bo_ns::TVAQClassInfo*>(nullptr)) {
    SetProperty(Property);
    Init();
}

TFlexKeyPosButtonInfoNode::~TFlexKeyPosButtonInfoNode() {
    FOwner->FNode = nullptr;
    FOwner->Point(nullptr);
}

Bo_ns::IVAQClass* TFlexKeyPosButtonInfoNode::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Node = new TFlexKeyPosButtonInfoNode(ClassInfo);
    ClassInfo = Node->GetClassInfo();
    return Node;
}

void TFlexKeyPosButtonInfoNode::SetProperty(Bo_ns::IVAQProperty* Property) {
    Bo_ns::IVAQPropertyManager* Manager = Property ? Property->GetOwner() : nullptr;
    auto* Owner = Manager ? dynamic_cast<Bo_ns::IBlockObject*>(Manager) : nullptr;
    // A property whose owner cannot be followed is not kept: its deletion would go unnoticed.
    if (Owner && FOwner->Point(Owner)) {
        FPropertyName = Property->GetDescription().GetName();
    } else {
        FOwner->Point(nullptr);
        FPropertyName.clear();
    }
}

Bo_ns::IVAQProperty* TFlexKeyPosButtonInfoNode::LiveProperty() const {
    Bo_ns::IBlockObject* Owner = FOwner->GetObject();
    auto* Manager = Owner ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Owner) : nullptr;
    if (!Manager)
        return nullptr;
    return Manager->FindProperty(FPropertyName, false, "TFlexKeyPosButtonInfoNode").GetProperty();
}

Bo_ns::TVAQPropertyRef TFlexKeyPosButtonInfoNode::GetPropertyData() const {
    Bo_ns::IBlockObject* Owner = FOwner->GetObject();
    auto* Manager = Owner ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Owner) : nullptr;
    return Manager ? Manager->FindProperty(FPropertyName, false, "TFlexKeyPosButtonInfoNode")
                   : Bo_ns::TVAQPropertyRef();
}

Bo_ns::IItemIDRefBase* TFlexKeyPosButtonInfoNode::GetIDRef() const {
    Bo_ns::IVAQProperty* Property = LiveProperty();
    Bo_ns::IVAQPropertyManager* Manager = Property ? Property->GetOwner() : nullptr;
    if (!Manager)
        return nullptr;
    Bo_ns::IVAQClass* Value = Manager->GetPropValue<Bo_ns::IVAQClass*>(FPropertyName);
    return Value ? dynamic_cast<Bo_ns::IItemIDRefBase*>(Value) : nullptr;
}

void TFlexKeyPosButtonInfoNode::Init() {
    SetClassID(&ClassID);
    if (!LiveProperty()) {
        FText = NoPropertyText;
        return;
    }
    if (Bo_ns::IItemIDRefBase* Reference = GetIDRef()) {
        Bo_ns::IItemIDProvider* Provider = Reference->GetProvider(0);
        FText = Platform::Format(u"Node %s(%s)", FPropertyName,
                                 Provider ? Provider->GetName(nullptr) : UnicodeString(NoProviderText));
    } else {
        FText = Platform::Format(u"Node %s(%s)", FPropertyName, UnicodeString(NoIDRefText));
    }
}

void TFlexKeyPosButtonInfoNode::OwnerLost() {
    // The owner and its properties are being freed: nothing of them is touched; the node reads as one without property.
    FPropertyName.clear();
    FText = NoPropertyText;
}

bool TFlexKeyPosButtonInfoNode::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Node = dynamic_cast<TFlexKeyPosButtonInfoNode*>(Other);
    return Node && Node->LiveProperty() == LiveProperty();
}

bool TFlexKeyPosButtonInfoNode::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TFlexKeyPosButtonInfoNode*>(Source);
    if (!Other)
        return false;
    if (Other != this)
        SetProperty(Other->LiveProperty());
    Init();
    return true;
}

Bo_ns::IVAQClass* TFlexKeyPosButtonInfoNode::Clone(uint8_t) {
    return CloneThroughBroker(*this);
}

void RegisterFlexKeyPosButtonInfoNode() {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (!Broker->IsRegistered(&ClassID_FlexKeyPosButtonInfoNode))
        Broker->Register(&ClassID_FlexKeyPosButtonInfoNode, &TFlexKeyPosButtonInfoNode::Create,
                         TFlexKeyPosButtonInfoNode::ClassName, nullptr);
}

} // namespace Px_ctrls
