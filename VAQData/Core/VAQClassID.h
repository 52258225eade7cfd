// Class ids: the 16-byte GUID constants by which persistent classes are known, and their text form.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {

// A class id in the binary GUID layout. Class ids are constants with static storage; code keeps
// pointers to them and never copies or frees them.
struct TVAQClassID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(TVAQClassID) == 16, "a class id is a 16-byte GUID");

// The all-zero class id: "no class". One constant of the process; it may not be registered.
inline constexpr TVAQClassID EmptyClassID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// True when all 16 bytes of both class ids are equal.
constexpr bool IsSameClassID(const TVAQClassID& a, const TVAQClassID& b) noexcept {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

// The registry form of a class id: braces, upper-case hexadecimal digits in groups of
// 8, 4, 4, 4 and 12 joined by hyphens ("{6460D5DC-1094-4C7A-9995-30929CB81510}").
UnicodeString ClassIDToString(const TVAQClassID& id);

} // namespace Bo_ns
