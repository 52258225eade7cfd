// Small file-descriptor helpers of the platform layer.
#include "Platform/FileIO.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

bool WriteAll(int fd, const void* data, size_t size) noexcept {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace Platform
