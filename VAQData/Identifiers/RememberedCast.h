// A run-time cast whose answer is remembered per dynamic type, for casts asked once per object made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Bo_ns {

// The same answer as dynamic_cast<To*>(Object). The result of such a cast depends only on the
// object's dynamic type, so each thread keeps, per target and source type, a small table from the
// dynamic type to the offset of the target in the whole object (or "none"). Const follows the
// source.
template <class To, class From>
auto RememberedCast(From* Object) -> std::conditional_t<std::is_const_v<From>, const To*, To*> {
    using TByte = std::conditional_t<std::is_const_v<From>, const char, char>;
    using TResult = std::conditional_t<std::is_const_v<From>, const To*, To*>;
    if (Object == nullptr)
        return nullptr;
    struct TEntry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Found = false;
    };
    thread_local std::array<TEntry, 64> Cache{};
    const std::type_info& Type = typeid(*Object);
    TEntry& Entry = Cache[(reinterpret_cast<std::uintptr_t>(&Type) >> 4) % Cache.size()];
    auto* Whole = static_cast<TByte*>(dynamic_cast<std::conditional_t<std::is_const_v<From>, const void*, void*>>(Object));
    if (Entry.Type != &Type) {
        TResult Cast = dynamic_cast<TResult>(Object);
        Entry.Type = &Type;
        Entry.Found = Cast != nullptr;
        Entry.Offset = Cast != nullptr ? reinterpret_cast<TByte*>(Cast) - Whole : 0;
    }
    return Entry.Found ? reinterpret_cast<TResult>(Whole + Entry.Offset) : nullptr;
}

} // namespace Bo_ns
