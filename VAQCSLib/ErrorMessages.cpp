// Reading the error-message file: pieces of at most 79 characters, each keyed by its leading hexadecimal code.
#include "VAQCSLib/ErrorMessages.h"

#include "Platform/ProgramInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string_view>

namespace Vaqcslib_ns {

namespace {

constexpr uint32_t LogFileWarning = 0x4003;
constexpr uint32_t LogFileError = 0x4002;

// The folder of the program's file with its trailing separator.
std::string ProgramFolder() {
    const std::string Path = Platform::GetProgramPath();
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

int HexValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// 1 to 8 hexadecimal digits followed by ":" at the start of the piece.
bool ReadCode(std::string_view Piece, uint32_t& Code) {
    uint32_t Value = 0;
    size_t Digits = 0;
    while (Digits < Piece.size() && Digits <= 8 && HexValue(Piece[Digits]) >= 0) {
        Value = (Value << 4) | uint32_t(HexValue(Piece[Digits]));
        ++Digits;
    }
    if (Digits == 0 || Digits > 8 || Digits >= Piece.size() || Piece[Digits] != ':')
        return false;
    Code = Value;
    return true;
}

// Reads at most Limit + 1 bytes of a regular file; false (errno kept) when it cannot be opened or read.
bool ReadRegularFile(const std::string& Path, size_t Limit, std::string& Content) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        return false;
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        errno = EINVAL;
        return false;
    }
    Content.clear();
    char Buffer[65536];
    while (Content.size() <= Limit) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ::close(Fd);
            return false;
        }
        if (Got == 0)
            break;
        Content.append(Buffer, size_t(Got));
    }
    ::close(Fd);
    return true;
}

std::unique_ptr<ErrorMessages>& Instance() {
    static std::unique_ptr<ErrorMessages> Table;
    return Table;
}

} // namespace

ErrorMessages::ErrorMessages(const std::string& Folder) : FFolder(Folder) {
    if (!FFolder.empty() && FFolder.back() != '/')
        FFolder.push_back('/');
    ReadMessageFile();
}

ErrorMessages::~ErrorMessages() = default;

void ErrorMessages::ReadMessageFile() {
    Vaqinfo_ns::TVAQFI Trace(u"ErrorMessages::ReadMessageFile");
    FData.clear();
    const std::string Path = (FFolder.empty() ? ProgramFolder() : FFolder) + "Err.Err";
    struct stat St {};
    if (::stat(Path.c_str(), &St) != 0 && errno == ENOENT) {
        VAQLog(LogFileWarning, u"No err.err file available!");
        return;
    }
    std::string Raw;
    if (!ReadRegularFile(Path, MaxFileSize, Raw)) {
        VAQLog(LogFileError, u"Failed to open err.err file from(%s)!", Path);
        return;
    }
    if (Raw.size() > MaxFileSize) {
        Raw.resize(MaxFileSize);
        VAQLog(LogFileWarning, u"ErrorMessages::ReadMessageFile - only the first %u bytes of (%s) read",
               unsigned(MaxFileSize), Path);
    }
    // Text mode: CR LF reads as LF.
    std::string Text;
    Text.reserve(Raw.size());
    for (size_t i = 0; i < Raw.size(); ++i) {
        if (Raw[i] == '\r' && i + 1 < Raw.size() && Raw[i + 1] == '\n')
            continue;
        Text.push_back(Raw[i]);
    }
    bool HaveCode = false;
    uint32_t LastCode = 0;
    size_t Dropped = 0;
    size_t WithNul = 0;
    size_t Position = 0;
    while (Position < Text.size()) {
        // One piece: up to and including the line end, at most 79 characters.
        size_t End = Position;
        while (End < Text.size() && End - Position < MaxPieceLength) {
            if (Text[End++] == '\n')
                break;
        }
        std::string_view Piece(Text.data() + Position, End - Position);
        Position = End;
        // A zero byte ends the piece's text, as it ends a line read into a C buffer.
        if (const size_t Nul = Piece.find('\0'); Nul != std::string_view::npos) {
            Piece = Piece.substr(0, Nul);
            ++WithNul;
        }
        uint32_t Code = 0;
        if (ReadCode(Piece, Code)) {
            HaveCode = true;
            LastCode = Code;
        } else if (!HaveCode) {
            ++Dropped;
            continue;
        }
        FData[LastCode] = UnicodeString::FromAnsi(Piece);
    }
    if (Dropped > 0)
        VAQLog(LogFileWarning, u"ErrorMessages::ReadMessageFile - %u piece(s) before the first numbered line dropped",
               unsigned(Dropped));
    if (WithNul > 0)
        VAQLog(LogFileWarning, u"ErrorMessages::ReadMessageFile - %u piece(s) cut at a zero byte", unsigned(WithNul));
}

void InitErrorMessages() {
    static std::once_flag Once;
    std::call_once(Once, [] { Instance() = std::make_unique<ErrorMessages>(); });
}

const ErrorMessages* GetErrorMessages() {
    return Instance().get();
}

} // namespace Vaqcslib_ns
