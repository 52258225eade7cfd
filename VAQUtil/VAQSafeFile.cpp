// Files written without loss: temporaries renamed over their targets, output checks and the save lock.
#include "VAQUtil/VAQSafeFile.h"

#include "Platform/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Vaqutil_ns {

namespace fs = std::filesystem;

namespace {

long SystemWrite(int Fd, const void* Buffer, size_t Count) {
    return static_cast<long>(::write(Fd, Buffer, Count));
}
int SystemSync(int Fd) {
    return ::fsync(Fd);
}
int SystemRename(const char* From, const char* To) {
    return ::rename(From, To);
}
int SystemLink(const char* From, const char* To) {
    return ::linkat(AT_FDCWD, From, AT_FDCWD, To, AT_SYMLINK_FOLLOW);
}
int SystemLock(int Fd) {
    return ::flock(Fd, LOCK_EX | LOCK_NB);
}

fs::path ParentFolder(const fs::path& File) {
    return File.has_parent_path() ? File.parent_path() : fs::path(".");
}

std::string ErrnoText(int Error) {
    return std::strerror(Error);
}

} // namespace

TSafeFileOps WithSystemOps(const TSafeFileOps& Ops) {
    TSafeFileOps E = Ops;
    if (E.Write == nullptr)
        E.Write = &SystemWrite;
    if (E.Sync == nullptr)
        E.Sync = &SystemSync;
    if (E.Rename == nullptr)
        E.Rename = &SystemRename;
    if (E.Link == nullptr)
        E.Link = &SystemLink;
    if (E.Lock == nullptr)
        E.Lock = &SystemLock;
    return E;
}

fs::path PassingName(const fs::path& Beside, const char* Suffix) {
    static std::atomic<uint32_t> Counter{0};
    fs::path Path = Beside;
    Path += ".~" + std::to_string(::getpid()) + "-" + std::to_string(Counter.fetch_add(1)) + Suffix;
    return Path;
}

bool WriteAll(const TSafeFileOps& Ops, int Fd, const void* Data, size_t Size) {
    const auto* Bytes = static_cast<const uint8_t*>(Data);
    while (Size > 0) {
        const size_t Chunk = Size > (size_t(1) << 24) ? (size_t(1) << 24) : Size;
        const long Written = Ops.Write(Fd, Bytes, Chunk);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (Written == 0) {
            errno = EIO;
            return false;
        }
        Bytes += Written;
        Size -= static_cast<size_t>(Written);
    }
    return true;
}

mode_t CreationMask() {
    std::string Status;
    Platform::TFileReadError Failure;
    if (Platform::ReadRegularFile("/proc/self/status", 1 << 16, Status, Failure)) {
        if (const size_t At = Status.find("\nUmask:"); At != std::string::npos)
            return static_cast<mode_t>(std::strtoul(Status.c_str() + At + 8, nullptr, 8) & 0777);
    }
    return 022;
}

void TakeOverAttributes(int Fd, const struct stat* Replaced) {
    if (Replaced == nullptr) {
        ::fchmod(Fd, 0666 & ~CreationMask());
        return;
    }
    if (Replaced->st_uid != ::geteuid() || Replaced->st_gid != ::getegid()) {
        if (::fchown(Fd, Replaced->st_uid, Replaced->st_gid) != 0 && errno == EPERM)
            ::fchown(Fd, static_cast<uid_t>(-1), Replaced->st_gid);
    }
    // After the owner: a change of owner clears the set-id bits.
    ::fchmod(Fd, Replaced->st_mode & 07777);
}

int SyncFolder(const TSafeFileOps& Ops, const fs::path& Folder) {
    const int Fd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return errno;
    const int Result = Ops.Sync(Fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    ::close(Fd);
    return Result;
}

bool IsReadOnlyFile(const std::string& Path, const struct stat& St) {
    // Without any write right the file is read-only for everyone: the super-user's rights do not
    // overrule what the owner set.
    if ((St.st_mode & 0222) == 0)
        return true;
    if (St.st_uid == ::geteuid())
        return (St.st_mode & S_IWUSR) == 0;
    return ::faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// ---------------------------------------------------------------------------------------------
// The temporary file

TSafeTempFile::TSafeTempFile(const fs::path& Target, mode_t Mode, const TSafeFileOps& Ops)
    : FOps(WithSystemOps(Ops)), FTarget(Target) {
    // Read and write: where the unnamed file cannot be given a name, its bytes are copied.
    FFd = ::open(ParentFolder(Target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, Mode);
    for (int Attempt = 0; Attempt < 100 && FFd < 0; ++Attempt) {
        FPath = PassingName(Target);
        FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
        if (FFd < 0 && errno != EEXIST) {
            FPath.clear();
            break;
        }
    }
    FError = FFd < 0 ? errno : 0;
}

TSafeTempFile::~TSafeTempFile() {
    if (FFd >= 0)
        ::close(FFd);
    if (!FKept && !FPath.empty())
        ::unlink(FPath.c_str());
}

bool TSafeTempFile::NameByCopy() {
    struct stat St {};
    if (::fstat(FFd, &St) != 0)
        return false;
    int Named = -1;
    fs::path Name;
    for (int Attempt = 0; Attempt < 100 && Named < 0; ++Attempt) {
        Name = PassingName(FTarget);
        Named = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, St.st_mode & 0777);
        if (Named < 0 && errno != EEXIST)
            return false;
    }
    if (Named < 0)
        return false;
    FPath = Name;
    TakeOverAttributes(Named, &St);
    std::vector<char> Buffer(size_t(1) << 20);
    off_t At = 0;
    bool Ok = true;
    while (Ok) {
        const ssize_t Got = ::pread(FFd, Buffer.data(), Buffer.size(), At);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0) {
            Ok = Got == 0;
            break;
        }
        Ok = WriteAll(FOps, Named, Buffer.data(), static_cast<size_t>(Got));
        At += Got;
    }
    if (Ok && FOps.Sync(Named) != 0)
        Ok = false;
    const int Error = errno;
    if (::close(Named) != 0 && Ok)
        return false;
    errno = Error;
    if (!Ok)
        return false;
    ::close(FFd);
    FFd = -1;
    return true;
}

bool TSafeTempFile::Finish() {
    if (FFd < 0) {
        errno = EBADF;
        return false;
    }
    if (FOps.Sync(FFd) != 0)
        return false;
    if (FPath.empty()) {
        const std::string Self = "/proc/self/fd/" + std::to_string(FFd);
        for (int Attempt = 0; Attempt < 100 && FPath.empty(); ++Attempt) {
            const fs::path Name = PassingName(FTarget);
            if (FOps.Link(Self.c_str(), Name.c_str()) == 0)
                FPath = Name;
            else if (errno != EEXIST)
                break;
        }
        // No /proc, or the link refused: the bytes go to a named file of their own.
        if (FPath.empty())
            return NameByCopy();
    }
    const int Fd = FFd;
    FFd = -1;
    return ::close(Fd) == 0;
}

bool TSafeTempFile::ReplaceTarget() {
    if (FOps.Rename(FPath.c_str(), FTarget.c_str()) != 0)
        return false;
    FKept = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Outputs

std::string CheckOutputTarget(const std::string& Target, const std::vector<std::string>& Inputs) {
    struct stat St {};
    if (::lstat(Target.c_str(), &St) != 0)
        return errno == ENOENT ? std::string() : ErrnoText(errno);
    if (S_ISLNK(St.st_mode))
        return "it is a symbolic link, not a regular file";
    if (!S_ISREG(St.st_mode))
        return S_ISDIR(St.st_mode) ? "it is a folder, not a regular file" : "it is not a regular file";
    for (const std::string& Input : Inputs) {
        struct stat In {};
        if (::stat(Input.c_str(), &In) == 0 && In.st_dev == St.st_dev && In.st_ino == St.st_ino)
            return "it is the same file as the input " + Input;
    }
    if (IsReadOnlyFile(Target, St))
        return "the file is read-only";
    return {};
}

bool WriteOutputFile(const std::string& Target, const void* Data, size_t Size, const std::vector<std::string>& Inputs,
                     std::string& Error, const TSafeFileOps& Given) {
    if (Error = CheckOutputTarget(Target, Inputs); !Error.empty())
        return false;
    const TSafeFileOps Ops = WithSystemOps(Given);
    struct stat St {};
    const bool Replaces = ::lstat(Target.c_str(), &St) == 0 && S_ISREG(St.st_mode);
    TSafeTempFile Temp(Target, Replaces ? (St.st_mode & 0777) : 0600, Ops);
    if (!Temp.IsOpen()) {
        Error = "cannot create a file beside it: " + ErrnoText(Temp.Error());
        return false;
    }
    TakeOverAttributes(Temp.Fd(), Replaces ? &St : nullptr);
    errno = 0;
    if (!WriteAll(Ops, Temp.Fd(), Data, Size) || !Temp.Finish()) {
        Error = ErrnoText(errno != 0 ? errno : EIO);
        return false;
    }
    if (!Temp.ReplaceTarget()) {
        Error = ErrnoText(errno);
        return false;
    }
    if (const int Failed = SyncFolder(Ops, ParentFolder(Target)); Failed != 0) {
        Error = "the file was written, but its folder could not be flushed to disk: " + ErrnoText(Failed);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The save lock

fs::path TFileLock::LockFileOf(const fs::path& File) {
    return ParentFolder(File) / ("." + File.filename().string() + ".lock");
}

namespace {

// Whether the open file is the one under the name now (another holder may have removed it).
bool IsUnderName(int Fd, const fs::path& Path) {
    struct stat Open {};
    struct stat Named {};
    return ::fstat(Fd, &Open) == 0 && ::lstat(Path.c_str(), &Named) == 0 && Open.st_dev == Named.st_dev &&
           Open.st_ino == Named.st_ino;
}

} // namespace

TFileLock::TFileLock(const fs::path& File, int WaitMs, const TSafeFileOps& Given) : FLockPath(LockFileOf(File)) {
    const TSafeFileOps Ops = WithSystemOps(Given);
    // Short waits while another program saves; a lock that is still held at the end is theirs for
    // longer than a save takes.
    for (int Waited = 0, Attempt = 0; Attempt < 100; ++Attempt) {
        // Never through a link, never waiting on a FIFO or opening a device: anything but a regular
        // file in the lock file's place is refused. Read access is enough for the lock, so that every
        // user who may save the file can take it.
        struct stat St {};
        if (::lstat(FLockPath.c_str(), &St) == 0 && !S_ISREG(St.st_mode)) {
            FError = S_ISLNK(St.st_mode) ? ELOOP : (S_ISDIR(St.st_mode) ? EISDIR : EINVAL);
            FState = Refused;
            return;
        }
        FFd = ::open(FLockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (FFd < 0) {
            FError = errno;
            if (FError == ELOOP || FError == EISDIR || FError == ENXIO)
                FState = Refused;
            return;
        }
        if (::fstat(FFd, &St) != 0 || !S_ISREG(St.st_mode)) {
            FError = EINVAL;
            FState = Refused;
            break;
        }
        bool Again = false;
        for (;; Waited += 10) {
            if (Ops.Lock(FFd) == 0) {
                // The holder before may have removed the file on its way out: the lock then guards no
                // name, and the one under the name is taken instead.
                if (IsUnderName(FFd, FLockPath)) {
                    FState = Held;
                    return;
                }
                Again = true;
                break;
            }
            FError = errno;
            if (FError == EINTR)
                continue;
            if ((FError != EWOULDBLOCK && FError != EAGAIN) || Waited >= WaitMs)
                break;
            const timespec Pause{0, 10 * 1000 * 1000};
            ::nanosleep(&Pause, nullptr);
        }
        if (!Again) {
            if (FError == EWOULDBLOCK || FError == EAGAIN)
                FState = Busy;
            break;
        }
        ::close(FFd);
        FFd = -1;
    }
    ::close(FFd);
    FFd = -1;
}

TFileLock::~TFileLock() {
    if (FFd < 0)
        return;
    // The lock file goes while it is still locked: a program that opened it meanwhile finds, once it
    // has the lock, that the name no longer leads to it, and takes the lock of a new one.
    if (FState == Held && IsUnderName(FFd, FLockPath))
        ::unlink(FLockPath.c_str());
    ::close(FFd);
}

} // namespace Vaqutil_ns
