// Test helpers for single values: the binary formats' way of writing and reading one value through a stream, and a log
// capture.
#pragma once

#include "Platform/DebugOutput.h"
#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace valtest {

// Writes one value as a binary filter does: its fixed bytes, or its length field and the bytes that
// it counts.
inline void WriteValue(Platform::TStream& stream, Bo_ns::IBlockValue& value, bool wide) {
    uint8_t scratch[16] = {};
    uint8_t status = 0xEE;
    uint8_t* buffer = value.LockIOBuffer(nullptr, wide, &status, scratch, sizeof scratch);
    const int32_t size = value.GetIOSize(nullptr, wide);
    if (size >= 0) {
        stream.Write(buffer, size);
    } else {
        const uint32_t lengthBytes = value.HasWordLength() ? 2 : 1;
        const uint32_t count = lengthBytes == 2 ? (uint32_t{buffer[0]} << 8 | buffer[1]) : buffer[0];
        stream.Write(buffer, lengthBytes + count);
    }
    value.UnlockIOBuffer(nullptr, wide, status, false, buffer);
}

// Reads one value as a binary filter does. Answers false when the stream ended early; the value
// then takes what was read (the length field says how many bytes that were).
inline bool ReadValue(Platform::TStream& stream, Bo_ns::IBlockValue& value, bool wide) {
    uint8_t scratch[16] = {};
    uint8_t status = 0xEE;
    uint8_t* buffer = value.LockIOBuffer(nullptr, wide, &status, scratch, sizeof scratch);
    const int32_t size = value.GetIOSize(nullptr, wide);
    bool complete = true;
    if (size >= 0) {
        complete = stream.Read(buffer, size) == size;
    } else {
        const uint32_t lengthBytes = value.HasWordLength() ? 2 : 1;
        uint8_t length[2] = {};
        if (stream.Read(length, lengthBytes) != lengthBytes) {
            complete = false;
            length[0] = length[1] = 0;
        }
        const uint32_t count = lengthBytes == 2 ? (uint32_t{length[0]} << 8 | length[1]) : length[0];
        const int64_t got = count > 0 ? stream.Read(buffer + lengthBytes, count) : 0;
        if (got != count)
            complete = false;
        if (lengthBytes == 2) {
            buffer[0] = static_cast<uint8_t>(got >> 8);
            buffer[1] = static_cast<uint8_t>(got);
        } else {
            buffer[0] = static_cast<uint8_t>(got);
        }
    }
    value.UnlockIOBuffer(nullptr, wide, status, true, buffer);
    return complete;
}

// The bytes of a memory stream.
inline std::vector<uint8_t> Bytes(Platform::TMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.SetPosition(0);
    if (!bytes.empty())
        stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

// A memory stream holding the bytes, positioned at its start.
inline void Fill(Platform::TMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    stream.SetSize(0);
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

using vaqtest::TLogCapture;

} // namespace valtest
