// The items a choice control lists for a property of an object: the providers an item-id definition accepts, each
// with its caption and its object, and which of them the property holds now; without a toolkit.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Bo_ns {
class IItemRegister;
class IVAQClass;
class IVAQItemIDDef;
class IVAQPropertyManager;
} // namespace Bo_ns

namespace Vaqforms_ns {

// One entry: its text and the object it stands for (null for the stand-in of a value without object).
struct TGCItem {
    UnicodeString Text;
    Bo_ns::IVAQClass* Object = nullptr;
};

// The caption of an item's name (the name itself when none is known).
using TGCCaption = std::function<UnicodeString(const UnicodeString& Name)>;

// The text of the stand-in entry of a current value that has no object.
inline constexpr char16_t GCUnknownRefText[] = u"(unknown_ref)";

// A reference property: the items the register lists for the object and the definition of the property's present
// reference (the class "INVALID" when the object lacks the property or its value is no item-id reference). Answers
// the index of the present value, -1 without an object; a value that is not listed is inserted first (its caption,
// or "(unknown_ref)" when it names no provider).
int32_t ListGCReferenceItems(Bo_ns::IVAQPropertyManager* Object, Bo_ns::IItemRegister* Register,
                             const TGCCaption& Caption, const UnicodeString& PropertyName, std::vector<TGCItem>& Items);

// A named item-id data type: the items the register lists for the object and the type, the property of the same
// purpose read for the present value. The same answer; a present value that is not listed is inserted first, and an
// object without the property selects nothing (-1). Without a type the list is empty and the answer -1.
int32_t ListGCTypeItems(Bo_ns::IVAQPropertyManager* Object, Bo_ns::IItemRegister* Register, const TGCCaption& Caption,
                        const Bo_ns::IVAQItemIDDef* Type, const UnicodeString& PropertyName,
                        std::vector<TGCItem>& Items);

} // namespace Vaqforms_ns
