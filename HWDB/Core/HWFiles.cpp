// Files of the hardware database: data folder, bounded reading of regular files, saving through a temporary file.
#include "HWDB/Core/HWFiles.h"

#include "Platform/Exception.h"
#include "Platform/Streams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Hwinfo_ns {

namespace {
std::string DataFolder() {
    if (const char* Dir = std::getenv("VAQ_DATA_DIR"); Dir != nullptr && *Dir != 0)
        return Dir;
    if (const char* Xdg = std::getenv("XDG_DATA_HOME"); Xdg != nullptr && Xdg[0] == '/')
        return std::string(Xdg) + "/vaq";
    const char* Home = std::getenv("HOME");
    return std::string(Home != nullptr ? Home : "") + "/.local/share/vaq";
}

UnicodeString SystemText(int Error) {
    return UnicodeString::FromUtf8(std::strerror(Error));
}
} // namespace

std::string ResolveHWDataFile(const UnicodeString& FileName) {
    const std::string Name = FileName.ToUtf8();
    if (!Name.empty() && Name[0] == '/')
        return Name;
    return DataFolder() + "/" + Name;
}

THWFileRead ReadRegularFile(const std::string& Path, uint64_t MaxBytes, std::vector<uint8_t>& Bytes,
                            UnicodeString& Error) {
    Bytes.clear();
    // Non-blocking, so that opening a FIFO never waits for a writer.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (Fd < 0) {
        const int Code = errno;
        Error = SystemText(Code);
        return Code == ENOENT || Code == ENOTDIR ? THWFileRead::Missing : THWFileRead::Failed;
    }
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        Error = u"not a regular file";
        return THWFileRead::NotRegular;
    }
    if (static_cast<uint64_t>(St.st_size) > MaxBytes) {
        ::close(Fd);
        Error = u"the file is too large";
        return THWFileRead::TooLarge;
    }
    Bytes.resize(static_cast<size_t>(St.st_size));
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::read(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0) {
            Error = N < 0 ? SystemText(errno) : UnicodeString(u"the file ended early");
            ::close(Fd);
            Bytes.clear();
            return THWFileRead::Failed;
        }
        Done += static_cast<size_t>(N);
    }
    ::close(Fd);
    return THWFileRead::OK;
}

bool SaveHWFile(const std::string& Path, const void* Data, size_t Size, UnicodeString& Error) {
    try {
        std::error_code Ignored;
        const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
        if (!Folder.empty())
            std::filesystem::create_directories(Folder, Ignored);
        Platform::TMemoryStream Stream;
        if (Size != 0)
            Stream.Write(Data, static_cast<int64_t>(Size));
        Stream.SaveToFile(Path);
        return true;
    } catch (const Platform::Exception& E) {
        Error = E.Message();
    } catch (const std::exception& E) {
        Error = UnicodeString::FromUtf8(E.what());
    }
    return false;
}

} // namespace Hwinfo_ns
