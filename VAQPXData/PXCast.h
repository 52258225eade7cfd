// Casts from a block object to one of its other interfaces, remembered per dynamic type so that walks up the tree do
// not pay a full run-time cast at every step.
#pragma once

#include "VAQData/Core/BlockObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Pxd_ns {

// The same answer as dynamic_cast<To*>(From). The result of such a cast depends only on the
// object's dynamic type, so each thread keeps, per target interface, a small table from the
// dynamic type to the offset of the interface in the whole object (or "none").
template <class To>
To* CachedCast(Bo_ns::IBlockObject* From) {
    if (From == nullptr)
        return nullptr;
    struct TEntry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Found = false;
    };
    thread_local std::array<TEntry, 64> Cache{};
    const std::type_info& Type = typeid(*From);
    TEntry& Entry = Cache[(reinterpret_cast<std::uintptr_t>(&Type) >> 4) % Cache.size()];
    char* Whole = static_cast<char*>(dynamic_cast<void*>(From));
    if (Entry.Type != &Type) {
        To* Cast = dynamic_cast<To*>(From);
        Entry.Type = &Type;
        Entry.Found = Cast != nullptr;
        Entry.Offset = Cast != nullptr ? reinterpret_cast<char*>(Cast) - Whole : 0;
    }
    return Entry.Found ? reinterpret_cast<To*>(Whole + Entry.Offset) : nullptr;
}

} // namespace Pxd_ns
