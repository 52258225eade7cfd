// MemoCast: dynamic_cast answers remembered per thread and per complete type of the object, for casts on the paths that
// make objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Bo_ns {

namespace CastMemo_detail {

inline intptr_t Address(const volatile void* Pointer) noexcept {
    return reinterpret_cast<intptr_t>(const_cast<const void*>(Pointer));
}

// One remembered answer. The distances fit 32 bits for any object of this program; a kind whose
// distances do not is simply cast each time.
struct TEntry {
    const std::type_info* Type = nullptr;
    int32_t Place = 0;
    int32_t Offset = 0; // the result's distance from the pointer cast; NoResult when the cast fails
};
constexpr int32_t NoResult = INT32_MIN;

inline bool Fits(intptr_t Value) noexcept {
    return Value > INT32_MIN && Value <= INT32_MAX;
}

// A thread's table for one pair of types: sets of two entries.
constexpr size_t Sets = 32;
using TTable = std::array<std::array<TEntry, 2>, Sets>;

// A zeroed table for the calling thread, kept in *Slot (a thread_local of the caller) and freed
// when the thread ends, *Slot set back to null then. Null once the thread's tables are gone: a cast
// made by a later step of the thread's end is made without a table. The tables live on the heap,
// not in the thread's static storage, so that a new thread does not clear the tables of every pair
// of types the program could cast.
TTable* NewTable(TTable** Slot);

} // namespace CastMemo_detail

// dynamic_cast<To*>(Object) without the run-time type search for objects of a kind this thread
// has cast before. The answer depends only on the object's complete type and on the base
// subobject the pointer designates (its distance from the complete object), both read from the
// object's own type data without a search; the distance of the result is kept per such kind. Each
// thread keeps its own small table per pair of types: sets of two entries, the one used last
// first, so that two kinds that meet in one set (the kinds a tree's construction passes through
// are many) both stay; a third kind takes the place of the one used less recently.
template <class To, class From>
To* MemoCast(From* Object) {
    using namespace CastMemo_detail;
    if (Object == nullptr)
        return nullptr;
    thread_local TTable* Table = nullptr;
    if (Table == nullptr) [[unlikely]] {
        Table = NewTable(&Table);
        if (Table == nullptr)
            return dynamic_cast<To*>(Object);
    }
    const std::type_info* Type = &typeid(*Object);
    const intptr_t Place = Address(Object) - Address(dynamic_cast<const void*>(Object));
    uint64_t Hash = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Type)) ^ static_cast<uint64_t>(Place) << 20) *
                    0x9E3779B97F4A7C15ull;
    std::array<CastMemo_detail::TEntry, 2>& Set = (*Table)[(Hash >> 40) & (Sets - 1)];
    for (size_t Way = 0; Way < 2; ++Way) {
        const CastMemo_detail::TEntry Entry = Set[Way];
        if (Entry.Type == Type && Entry.Place == Place) {
            if (Way != 0) {
                Set[1] = Set[0];
                Set[0] = Entry;
            }
            return Entry.Offset != NoResult ? reinterpret_cast<To*>(Address(Object) + Entry.Offset) : nullptr;
        }
    }
    To* Result = dynamic_cast<To*>(Object);
    const intptr_t Offset = Result != nullptr ? Address(Result) - Address(Object) : 0;
    if (Fits(Place) && Fits(Offset)) {
        Set[1] = Set[0];
        Set[0] = CastMemo_detail::TEntry{Type, static_cast<int32_t>(Place),
                                         Result != nullptr ? static_cast<int32_t>(Offset) : NoResult};
    }
    return Result;
}

} // namespace Bo_ns
