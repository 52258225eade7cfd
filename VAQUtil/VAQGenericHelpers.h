// Small generic helpers: change-detecting assignments and a fixed-capacity vector without heap memory.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Vaqutil_ns {

// Stores value in field unless it equals the stored value; answers whether the field changed.
template <class T>
bool SetIfChanged(T& field, const std::type_identity_t<T>& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

// The same for a pointer, compared by identity (the object pointed to is never compared).
template <class T>
bool AssignIfChanged(T*& field, std::type_identity_t<T*> value) noexcept {
    if (field == value)
        return false;
    field = value;
    return true;
}

// A vector of at most N elements that live inside the object, so it never touches the heap. An
// Add beyond the capacity drops the value and answers null. Every slot holds a default-constructed
// T from the start; Clear only resets the count, and the slots are destroyed with the object.
template <class T, uint32_t N>
class TStackVector {
    static_assert(N > 0, "a stack vector needs a capacity");

public:
    // Copies value into the next free slot; null when all N slots are in use.
    T* Add(T value) {
        if (m_count >= N)
            return nullptr;
        T* slot = m_items + m_count;
        *slot = std::move(value);
        ++m_count;
        return slot;
    }

    uint32_t Size() const noexcept { return m_count; }
    void Clear() noexcept { m_count = 0; }

    // The address just behind the last element in use; the elements are End() - Size() to End().
    T* End() noexcept { return m_items + m_count; }
    const T* End() const noexcept { return m_items + m_count; }

private:
    T m_items[N];
    uint32_t m_count = 0;
};

} // namespace Vaqutil_ns
