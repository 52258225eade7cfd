// TCastCache: a pass's memory of where a cross-cast of an object lands, per complete type of the object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>

namespace Bo_ns {

// Answers dynamic_cast<To*>(Object) without the run-time type search for objects of a type already
// seen. The answer of such a cast depends only on the object's complete type and on the base
// subobject the pointer designates (its distance from the complete object), so the first object of
// each kind is cast and the distance of the result kept; later objects of that kind take the same
// distance. Both keys come from the object's own type data (typeid and dynamic_cast<void*>), which
// cost no search. A fixed number of slots, each keeping the last kind that hashed to it; a kind that
// loses its slot is simply cast again. One cache belongs to one walk on one thread.
template <class To, class From, size_t Slots = 64>
class TCastCache {
    static_assert((Slots & (Slots - 1)) == 0, "the slot count is a power of two");

public:
    To* Cast(From* Object) {
        if (Object == nullptr)
            return nullptr;
        const std::type_info* Type = &typeid(*Object);
        const intptr_t Place = Address(Object) - Address(dynamic_cast<const void*>(Object));
        TEntry& Entry = FEntries[SlotOf(Type, Place)];
        if (Entry.Type == Type && Entry.Place == Place)
            return Entry.Found ? reinterpret_cast<To*>(Address(Object) + Entry.Offset) : nullptr;
        To* Result = dynamic_cast<To*>(Object);
        Entry.Type = Type;
        Entry.Place = Place;
        Entry.Found = Result != nullptr;
        Entry.Offset = Result != nullptr ? Address(Result) - Address(Object) : 0;
        return Result;
    }

private:
    struct TEntry {
        const std::type_info* Type = nullptr;
        intptr_t Place = 0;
        intptr_t Offset = 0;
        bool Found = false;
    };

    static intptr_t Address(const volatile void* Pointer) noexcept {
        return reinterpret_cast<intptr_t>(const_cast<const void*>(Pointer));
    }
    static size_t SlotOf(const std::type_info* Type, intptr_t Place) noexcept {
        const size_t Hash = std::hash<const void*>()(Type) ^ (static_cast<size_t>(Place) * 0x9E3779B97F4A7C15ull);
        return (Hash ^ (Hash >> 7) ^ (Hash >> 17)) & (Slots - 1);
    }

    std::array<TEntry, Slots> FEntries{};
};

} // namespace Bo_ns
