// Byte-order reversal of buffers and single numbers; the binary block formats store numbers big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Vaqutil_ns {

// Reverses the order of n bytes in place; n of 0 or 1 leaves the buffer unchanged.
inline void ReverseBytes(void* buffer, size_t n) noexcept {
    if (n < 2)
        return;
    auto* lo = static_cast<unsigned char*>(buffer);
    auto* hi = lo + n - 1;
    while (lo < hi)
        std::swap(*lo++, *hi--);
}

// The value with its bytes in reverse order: ReverseBytes<unsigned char> leaves it unchanged,
// ReverseBytes<short> swaps two bytes, and so on for 4 and 8 bytes.
template <class T>
requires std::is_integral_v<T>
constexpr T ReverseBytes(T value) noexcept {
    using U = std::make_unsigned_t<T>;
    const auto u = static_cast<U>(value);
    if constexpr (sizeof(T) == 1) {
        return value;
    } else if constexpr (sizeof(T) == 2) {
        return static_cast<T>(__builtin_bswap16(u));
    } else if constexpr (sizeof(T) == 4) {
        return static_cast<T>(__builtin_bswap32(u));
    } else {
        static_assert(sizeof(T) == 8, "ReverseBytes takes numbers of 1, 2, 4 or 8 bytes");
        return static_cast<T>(__builtin_bswap64(u));
    }
}

constexpr uint32_t SwapBytes32(uint32_t value) noexcept {
    return __builtin_bswap32(value);
}
constexpr uint64_t SwapBytes64(uint64_t value) noexcept {
    return __builtin_bswap64(value);
}

} // namespace Vaqutil_ns
