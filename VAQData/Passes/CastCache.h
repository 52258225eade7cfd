// TCastCache: a pass's memory of where a cross-cast of an object lands, per complete type of the object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Bo_ns {

// Answers dynamic_cast<To*>(Object) without the run-time type search for objects of a kind already
// seen. The answer of such a cast depends only on the object's complete type and on the base
// subobject the pointer designates, and both are told by the subobject's virtual table pointer, its
// first word: each base subobject of each complete type has a table of its own, which holds that
// type and the subobject's distance from the complete object. So the first object of each kind is
// cast and the distance of the result kept under that pointer; later objects with the same pointer
// take the same distance. A fixed number of slots, each keeping the last kind that hashed to it; a
// kind that loses its slot is simply cast again. One cache belongs to one walk on one thread.
template <class To, class From, size_t Slots = 64>
class TCastCache {
    static_assert((Slots & (Slots - 1)) == 0, "the slot count is a power of two");
    static_assert(std::is_polymorphic_v<From>, "the source kind has a virtual table pointer");

public:
    To* Cast(From* Object) {
        if (Object == nullptr)
            return nullptr;
        const void* Table = *reinterpret_cast<const void* const*>(Object);
        TEntry& Entry = FEntries[SlotOf(Table)];
        if (Entry.Table == Table)
            return Entry.Found ? reinterpret_cast<To*>(Address(Object) + Entry.Offset) : nullptr;
        To* Result = dynamic_cast<To*>(Object);
        Entry.Table = Table;
        Entry.Found = Result != nullptr;
        Entry.Offset = Result != nullptr ? Address(Result) - Address(Object) : 0;
        return Result;
    }

private:
    struct TEntry {
        const void* Table = nullptr;
        intptr_t Offset = 0;
        bool Found = false;
    };

    static intptr_t Address(const volatile void* Pointer) noexcept {
        return reinterpret_cast<intptr_t>(const_cast<const void*>(Pointer));
    }
    static size_t SlotOf(const void* Table) noexcept {
        const size_t Hash = reinterpret_cast<uintptr_t>(Table) * 0x9E3779B97F4A7C15ull;
        return (Hash >> 40) & (Slots - 1);
    }

    std::array<TEntry, Slots> FEntries{};
};

} // namespace Bo_ns
