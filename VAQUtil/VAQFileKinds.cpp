// The table of file kinds and the recognition of a file's kind by its first four bytes.
#include "VAQUtil/VAQFileKinds.h"

#include "Platform/Streams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqutil_ns {

const char16_t* const Vaqfiletypes[kFileKindCount] = {
    u"UKN",  u"VG6", u"OSP", u"OSN", u"OS32", u"MRou", u"VPX", u"VSF",  u"VDB",  u"HWI",  u"VX9",  u"EVT",  u"VRC8",
    u"VP8A", u"IST", u"RRI", u"YIM", u"VP9",  u"VV9",  u"NA9", u"VP10", u"VV10", u"NA10", u"VX10", u"VW10",
};

namespace {

// The kind whose tag equals the four bytes once their zero bytes are left out.
int KindOfHead(const uint8_t head[4]) {
    char16_t text[4];
    size_t n = 0;
    for (int i = 0; i < 4; ++i) {
        if (head[i] != 0)
            text[n++] = static_cast<char16_t>(head[i]);
    }
    const std::u16string_view key(text, n);
    for (int kind = 0; kind < kFileKindCount; ++kind) {
        if (key == Vaqfiletypes[kind])
            return kind;
    }
    return 0;
}

} // namespace

int GetFileKindOfStream(Platform::TMemoryStream& stream) {
    if (stream.Size() < 4)
        return 0;
    return KindOfHead(static_cast<const uint8_t*>(stream.Memory()));
}

int GetFileKindOfStream(Platform::TStream& stream) {
    if (stream.Size() < 4)
        return 0;
    uint8_t head[4];
    const int64_t position = stream.Position();
    stream.SetPosition(0);
    stream.ReadBuffer(head, 4);
    stream.SetPosition(position);
    return KindOfHead(head);
}

int GetFileKind(const UnicodeString& path) {
    const std::string file = path.ToUtf8();
    // Non-blocking, so that a pipe or a device never holds the caller up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    uint8_t head[4];
    size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw Platform::EReadError("Cannot read file \"" + file + "\". " + std::strerror(error));
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return got < sizeof head ? 0 : KindOfHead(head);
}

} // namespace Vaqutil_ns
