// Small file-descriptor helpers of the platform layer.
#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

// Writes all bytes, retrying after interruptions; false on the first real error (errno tells).
// Uses only write(2), so it may be called from a signal handler.
bool WriteAll(int fd, const void* data, size_t size) noexcept;
inline bool WriteAll(int fd, std::string_view text) noexcept { return WriteAll(fd, text.data(), text.size()); }

} // namespace Platform
