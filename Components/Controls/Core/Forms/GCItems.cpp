// The items of choice controls for item-id properties.
#include "Components/Controls/Core/Forms/GCItems.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"

namespace Vaqforms_ns {

namespace {

UnicodeString CaptionOf(const TGCCaption& Caption, const UnicodeString& Name) {
    UnicodeString Text = Caption ? Caption(Name) : Name;
    return Text.empty() ? Name : Text;
}

// The property's present value as a reference (null when it holds none) and the value itself.
Bo_ns::IItemIDRefBase* PresentReference(Bo_ns::IVAQPropertyManager* Object, const UnicodeString& PropertyName,
                                        Bo_ns::TVAQPropertyRef& Ref, Bo_ns::TVAQPropertyData& Value, bool& HasValue) {
    Ref = Object->FindProperty(PropertyName);
    HasValue = Ref.IsValid() && Ref->GetValue(Value);
    return HasValue ? dynamic_cast<Bo_ns::IItemIDRefBase*>(Value.AsObject()) : nullptr;
}

int32_t ListItems(Bo_ns::IVAQPropertyManager* Object, Bo_ns::IItemRegister* Register, const TGCCaption& Caption,
                  const Bo_ns::IVAQItemIDDef* Definition, Bo_ns::IItemIDRefBase* Reference,
                  const Bo_ns::TVAQPropertyRef& Ref, const Bo_ns::TVAQPropertyData& Value, bool InsertMissing,
                  std::vector<TGCItem>& Items) {
    auto* Context = dynamic_cast<Bo_ns::IBlockObject*>(Object);
    Bo_ns::TObjectsList List;
    if (Register != nullptr && Definition != nullptr && Definition->GetSchema() != nullptr &&
        Definition->GetFilter() != nullptr)
        Register->FilterObjectProviderIDs(Context, Definition, &List);
    Bo_ns::IItemIDProvider* Present = Reference != nullptr ? Reference->GetProvider(0) : nullptr;
    int32_t Current = -1;
    Items.reserve(List.size() + 1);
    for (const Bo_ns::TListObject& Entry : List) {
        auto* Provider = Entry.GetObject<Bo_ns::IItemIDProvider>();
        Items.push_back({CaptionOf(Caption, Entry.GetName()), Provider != nullptr ? Provider->AsClass() : nullptr});
        if (Current < 0 && Provider != nullptr && Provider == Present)
            Current = static_cast<int32_t>(Items.size()) - 1;
    }
    if (Current >= 0 || !InsertMissing)
        return Current;
    // The present value is not among the items: it goes on top.
    TGCItem Missing{GCUnknownRefText, nullptr};
    if (Present != nullptr) {
        Missing = {CaptionOf(Caption, Present->GetName(Context)), Present->AsClass()};
    } else if (Reference == nullptr && Value.AsObject() != nullptr && Ref.IsValid()) {
        UnicodeString Text;
        Ref->GetText(Text);
        Missing = {CaptionOf(Caption, Text), Value.AsObject()};
    }
    Items.insert(Items.begin(), Missing);
    return 0;
}

} // namespace

int32_t ListGCReferenceItems(Bo_ns::IVAQPropertyManager* Object, Bo_ns::IItemRegister* Register,
                             const TGCCaption& Caption, const UnicodeString& PropertyName,
                             std::vector<TGCItem>& Items) {
    Items.clear();
    if (Object == nullptr)
        return -1;
    Bo_ns::TVAQPropertyRef Ref;
    Bo_ns::TVAQPropertyData Value;
    bool HasValue = false;
    Bo_ns::IItemIDRefBase* Reference = PresentReference(Object, PropertyName, Ref, Value, HasValue);
    const Bo_ns::IVAQItemIDDef* Definition = Reference != nullptr ? Reference->GetItemIDDef() : nullptr;
    if (Definition == nullptr)
        if (Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker())
            Definition = dynamic_cast<const Bo_ns::IVAQItemIDDef*>(Broker->FindClassByName(u"INVALID"));
    return ListItems(Object, Register, Caption, Definition, Reference, Ref, Value, true, Items);
}

int32_t ListGCTypeItems(Bo_ns::IVAQPropertyManager* Object, Bo_ns::IItemRegister* Register, const TGCCaption& Caption,
                        const Bo_ns::IVAQItemIDDef* Type, const UnicodeString& PropertyName,
                        std::vector<TGCItem>& Items) {
    Items.clear();
    if (Type == nullptr)
        return -1;
    Bo_ns::TVAQPropertyRef Ref;
    Bo_ns::TVAQPropertyData Value;
    bool HasValue = false;
    Bo_ns::IItemIDRefBase* Reference =
        Object != nullptr ? PresentReference(Object, PropertyName, Ref, Value, HasValue) : nullptr;
    return ListItems(Object, Register, Caption, Type, Reference, Ref, Value, HasValue, Items);
}

} // namespace Vaqforms_ns
