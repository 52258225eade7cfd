// Published properties of components: lookup by name and ordinal and named reads and writes.
#include "Platform/PublishedProps.h"

namespace Platform {

namespace {
bool SameName(std::u16string_view A, std::u16string_view B) {
    return A.size() == B.size() && UnicodeString(A).UpperCase() == UnicodeString(B).UpperCase();
}
} // namespace

TPublishedClass& TPublishedClass::AddInteger(const UnicodeString& Name, std::function<int32_t(const TComponent&)> Get,
                                             std::function<void(TComponent&, int32_t)> Set) {
    FProperties.push_back({Name, TPropKind::Integer, {}, std::move(Get), std::move(Set)});
    return *this;
}

TPublishedClass& TPublishedClass::AddEnumeration(const UnicodeString& Name, std::vector<UnicodeString> Names,
                                                 std::function<int32_t(const TComponent&)> Get,
                                                 std::function<void(TComponent&, int32_t)> Set) {
    FProperties.push_back({Name, TPropKind::Enumeration, std::move(Names), std::move(Get), std::move(Set)});
    return *this;
}

TPublishedClass& TPublishedClass::AddBoolean(const UnicodeString& Name, std::function<bool(const TComponent&)> Get,
                                             std::function<void(TComponent&, bool)> Set) {
    std::function<void(TComponent&, int32_t)> OrdSet;
    if (Set)
        OrdSet = [Set = std::move(Set)](TComponent& C, int32_t V) { Set(C, V != 0); };
    return AddEnumeration(
        Name, {u"False", u"True"}, [Get = std::move(Get)](const TComponent& C) -> int32_t { return Get(C) ? 1 : 0; },
        std::move(OrdSet));
}

TPublishedClass& TPublishedClass::AddOther(const UnicodeString& Name) {
    FProperties.push_back({Name, TPropKind::Other, {}, {}, {}});
    return *this;
}

const TPublishedProperty* TPublishedClass::Find(std::u16string_view Name) const {
    for (const TPublishedClass* Class = this; Class != nullptr; Class = Class->FParent)
        for (const TPublishedProperty& Property : Class->FProperties)
            if (SameName(Property.Name, Name))
                return &Property;
    return nullptr;
}

const TPublishedProperty* GetPropInfo(const TComponent& Component, std::u16string_view Name) {
    return Component.GetPublishedClass().Find(Name);
}

int32_t GetOrdProp(const TComponent& Component, const TPublishedProperty& Property) {
    if (Property.Kind == TPropKind::Other || !Property.Get)
        return 0;
    return Property.Get(Component);
}

void SetOrdProp(TComponent& Component, const TPublishedProperty& Property, int32_t Value) {
    if (Property.Kind == TPropKind::Other || !Property.Set)
        return;
    Property.Set(Component, Value);
}

UnicodeString GetEnumProp(const TComponent& Component, const TPublishedProperty& Property) {
    if (Property.Kind != TPropKind::Enumeration)
        return {};
    const int32_t Value = GetOrdProp(Component, Property);
    if (Value < 0 || static_cast<size_t>(Value) >= Property.EnumNames.size())
        return {};
    return Property.EnumNames[static_cast<size_t>(Value)];
}

bool SetEnumProp(TComponent& Component, const TPublishedProperty& Property, std::u16string_view ValueName) {
    if (Property.Kind != TPropKind::Enumeration)
        return false;
    for (size_t I = 0; I < Property.EnumNames.size(); ++I)
        if (SameName(Property.EnumNames[I], ValueName)) {
            SetOrdProp(Component, Property, static_cast<int32_t>(I));
            return true;
        }
    return false;
}

} // namespace Platform
