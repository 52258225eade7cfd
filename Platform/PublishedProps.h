// Published properties of components: a small run-time type registry per component class (integer, enumeration and
// Boolean properties with their getters, setters and value names).
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class TComponent;

// The kinds of published properties. A Boolean is an enumeration whose names are "False" and "True".
enum class TPropKind : uint8_t {
    Integer,
    Enumeration,
    Other,
};

// One published property of a component class. Values are ordinal: an integer property's value,
// an enumeration's position in its names.
struct TPublishedProperty {
    UnicodeString Name;
    TPropKind Kind = TPropKind::Other;
    std::vector<UnicodeString> EnumNames; // enumeration kind only
    std::function<int32_t(const TComponent&)> Get;
    std::function<void(TComponent&, int32_t)> Set; // empty for a read-only property
};

// The published properties of one component class, with the class it derives from.
class TPublishedClass {
public:
    TPublishedClass(UnicodeString ClassName, const TPublishedClass* Parent = nullptr)
        : FClassName(std::move(ClassName)), FParent(Parent) {}

    const UnicodeString& GetClassName() const noexcept { return FClassName; }
    const TPublishedClass* GetParent() const noexcept { return FParent; }

    TPublishedClass& AddInteger(const UnicodeString& Name, std::function<int32_t(const TComponent&)> Get,
                                std::function<void(TComponent&, int32_t)> Set);
    TPublishedClass& AddEnumeration(const UnicodeString& Name, std::vector<UnicodeString> Names,
                                    std::function<int32_t(const TComponent&)> Get,
                                    std::function<void(TComponent&, int32_t)> Set);
    TPublishedClass& AddBoolean(const UnicodeString& Name, std::function<bool(const TComponent&)> Get,
                                std::function<void(TComponent&, bool)> Set);
    // A property of a kind that is neither integer nor enumeration (texts, objects, ...).
    TPublishedClass& AddOther(const UnicodeString& Name);

    // The property of that name (without regard to case), here or in a parent class; null when none.
    const TPublishedProperty* Find(std::u16string_view Name) const;

private:
    UnicodeString FClassName;
    const TPublishedClass* FParent;
    std::vector<TPublishedProperty> FProperties;
};

// A component: a named object whose class publishes properties.
class TComponent {
public:
    virtual ~TComponent() = default;
    virtual const TPublishedClass& GetPublishedClass() const = 0;

    UnicodeString Name;
};

// The published property of that name of the component, or null.
const TPublishedProperty* GetPropInfo(const TComponent& Component, std::u16string_view Name);
// The ordinal value of an integer or enumeration property.
int32_t GetOrdProp(const TComponent& Component, const TPublishedProperty& Property);
// Sets the ordinal value; nothing for a read-only property or another kind.
void SetOrdProp(TComponent& Component, const TPublishedProperty& Property, int32_t Value);
// The name of an enumeration property's current value ("True"/"False" for a Boolean); empty for
// another kind or a value outside the names.
UnicodeString GetEnumProp(const TComponent& Component, const TPublishedProperty& Property);
// Sets an enumeration property to the value of that name (without regard to case). False, with
// nothing set, when the name is not one of its values or the property is not an enumeration.
bool SetEnumProp(TComponent& Component, const TPublishedProperty& Property, std::u16string_view ValueName);

} // namespace Platform
