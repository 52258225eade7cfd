// MemoCast: dynamic_cast answers remembered per thread and per complete type of the object, for casts on the paths that make objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>

namespace Bo_ns {

namespace CastMemo_detail {

inline intptr_t Address(const volatile void* Pointer) noexcept {
    return reinterpret_cast<intptr_t>(const_cast<const void*>(Pointer));
}

struct TEntry {
    const std::type_info* Type = nullptr;
    intptr_t Place = 0;
    intptr_t Offset = 0;
    bool Found = false;
};

} // namespace CastMemo_detail

// dynamic_cast<To*>(Object) without the run-time type search for objects of a kind this thread
// has cast before. The answer depends only on the object's complete type and on the base
// subobject the pointer designates (its distance from the complete object), both read from the
// object's own type data without a search; the distance of the result is kept per such kind. Each
// thread keeps its own small table, one per pair of types, where a kind that loses its slot to
// another is simply cast again.
template <class To, class From>
To* MemoCast(From* Object) {
    using namespace CastMemo_detail;
    constexpr size_t Slots = 32;
    if (Object == nullptr) return nullptr;
    thread_local std::array<TEntry, Slots> Entries{};
    const std::type_info* Type = &typeid(*Object);
    const intptr_t Place = Address(Object) - Address(dynamic_cast<const void*>(Object));
    size_t Hash = std::hash<const void*>()(Type) ^ (static_cast<size_t>(Place) * 0x9E3779B97F4A7C15ull);
    TEntry& Entry = Entries[(Hash ^ (Hash >> 7) ^ (Hash >> 17)) & (Slots - 1)];
    if (Entry.Type == Type && Entry.Place == Place)
        return Entry.Found ? reinterpret_cast<To*>(Address(Object) + Entry.Offset) : nullptr;
    To* Result = dynamic_cast<To*>(Object);
    Entry.Type = Type;
    Entry.Place = Place;
    Entry.Found = Result != nullptr;
    Entry.Offset = Result != nullptr ? Address(Result) - Address(Object) : 0;
    return Result;
}

} // namespace Bo_ns
