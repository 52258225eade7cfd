// The words of a property kept apart from it: the tags its users attach, and the owner of a property whose owner is
// not that of the block it lives in.
#pragma once

#include <cstdint>

namespace Bo_ns {

class IVAQPropertyManagerIntern;

// Most properties carry no tag and live with the owner of their block, so these words are kept in
// a table by the property's address, made only for a property that needs one. The property tells
// by its own flags whether it has an entry and forgets it when it ends.
namespace PropertySide {

IVAQPropertyManagerIntern* Owner(const void* Property) noexcept;
void SetOwner(const void* Property, IVAQPropertyManagerIntern* Owner);
uintptr_t Tag(const void* Property) noexcept;
void SetTag(const void* Property, uintptr_t Tag);
// Drops the property's entry, if it has one.
void Forget(const void* Property) noexcept;

} // namespace PropertySide

} // namespace Bo_ns
