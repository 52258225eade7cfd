// Byte helpers shared by the tests of the stream forms: copying, loading and patching stream bytes.
#pragma once

#include "Platform/Streams.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace formattest {

inline std::vector<uint8_t> BytesOf(Platform::TMemoryStream& Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    if (!Bytes.empty())
        std::memcpy(Bytes.data(), Stream.Memory(), Bytes.size());
    return Bytes;
}

inline void Load(Platform::TMemoryStream& Stream, const std::vector<uint8_t>& Bytes) {
    Stream.SetSize(0);
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
}

inline uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t At) {
    return uint32_t{Bytes[At]} << 24 | uint32_t{Bytes[At + 1]} << 16 | uint32_t{Bytes[At + 2]} << 8 | Bytes[At + 3];
}

inline std::vector<uint8_t> Patched(const std::vector<uint8_t>& Good, size_t At,
                                    std::initializer_list<uint8_t> Values) {
    std::vector<uint8_t> Bytes = Good;
    size_t I = At;
    for (uint8_t V : Values)
        Bytes.at(I++) = V;
    return Bytes;
}

} // namespace formattest
