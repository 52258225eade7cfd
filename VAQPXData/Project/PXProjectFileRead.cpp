// The project manager's reading of a project file from disk: a regular file only, its header checked before its body
// is read, the body read straight into the stream, and the reasons of a failed open in a user's words.
#include "VAQPXData/Project/PXProjectManagerImpl.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQFileKinds.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Pxd_ns {

UnicodeString OpenErrorReason(int Error) {
    switch (Error) {
    case ENOENT:
        return u"no such file";
    case EACCES:
    case EPERM:
        return u"permission denied";
    case ELOOP:
        return u"too many levels of symbolic links";
    case EISDIR:
        return u"not a regular file";
    default: {
        // The system's words in the style of the others: without a capital.
        UnicodeString Text = UnicodeString::FromUtf8(std::strerror(Error));
        if (Text.size() > 1 && Text[0] >= u'A' && Text[0] <= u'Z' && !(Text[1] >= u'A' && Text[1] <= u'Z'))
            Text[0] = static_cast<char16_t>(Text[0] - u'A' + u'a');
        return Text;
    }
    }
}

bool LoadProjectFile(const UnicodeString& FileName, Bo_ns::TVAQMemoryStream& Stream, UnicodeString& Error,
                     struct stat* Opened, UnicodeString* Reason, bool* NoProject) {
    auto Fail = [&](const UnicodeString& Why) {
        Error = Platform::Format(u"Cannot open file \"%s\": %s", FileName, Why);
        if (Reason != nullptr)
            *Reason = Why;
        return false;
    };
    if (NoProject != nullptr)
        *NoProject = false;
    auto NotAProject = [&](const UnicodeString& Why) {
        if (NoProject != nullptr)
            *NoProject = true;
        return Fail(Why);
    };
    // Only regular files are read; a FIFO, socket or device is refused before it is opened.
    const std::string Path = FileName.ToUtf8();
    if (Platform::NonRegularFileReason(Path) != nullptr)
        return Fail(u"not a regular file");
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return Fail(OpenErrorReason(errno));
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } Closer{Fd};
    // The header first: a file that does not start as a project, or is shorter than its header
    // says, is refused before its body is read.
    uint8_t Head[Bo_ns::BigBinStreamHeaderSize] = {};
    ssize_t Got = 0;
    do
        Got = ::pread(Fd, Head, sizeof Head, 0);
    while (Got < 0 && errno == EINTR);
    if (Got < 0)
        return Fail(OpenErrorReason(errno));
    Bo_ns::TVAQMemoryStream HeadStream(64);
    HeadStream.WriteBuffer(Head, static_cast<size_t>(Got));
    if (!IsProjectKind(Vaqutil_ns::GetFileKindOfStream(HeadStream)))
        return NotAProject(u"not a project file");
    struct stat St {};
    if (::fstat(Fd, &St) != 0)
        return Fail(OpenErrorReason(errno));
    // The header's root size: the file holds the header, the root block and the 4-byte trailer.
    Bo_ns::TBigBinStreamHeader Header;
    if (Got < static_cast<ssize_t>(sizeof Head) || !Bo_ns::ReadStreamHeader(Header, &HeadStream, false) ||
        static_cast<uint64_t>(St.st_size) < uint64_t(Bo_ns::BigBinStreamHeaderSize) + Header.RootSize + 4)
        return NotAProject(u"truncated");
    if (!S_ISREG(St.st_mode))
        return Fail(u"not a regular file");
    if (St.st_size > MaxProjectFileSize)
        return Fail(Platform::Format(u"larger than %d MiB", int32_t(MaxProjectFileSize >> 20)));
    // The body goes straight into the stream: a large file is in memory once, not twice.
    const auto Size = static_cast<size_t>(St.st_size);
    Stream.SetSizeForOverwrite(static_cast<int64_t>(Size));
    auto* Into = static_cast<uint8_t*>(Stream.Memory());
    size_t Done = 0;
    while (Done < Size) {
        const size_t Chunk = Size - Done > (size_t(1) << 26) ? (size_t(1) << 26) : Size - Done;
        const ssize_t Read = ::pread(Fd, Into + Done, Chunk, static_cast<off_t>(Done));
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read <= 0) {
            const int Error = errno;
            Stream.Clear();
            return Fail(Read < 0 ? OpenErrorReason(Error) : UnicodeString(u"truncated"));
        }
        Done += static_cast<size_t>(Read);
    }
    if (Opened != nullptr)
        *Opened = St;
    Stream.SetPosition(0);
    return true;
}

} // namespace Pxd_ns
