// Files written without loss: a temporary beside the target that is flushed and renamed over it, the checks of an
// output's place, and the advisory lock that keeps two programs from saving one file at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace Vaqutil_ns {

// The file operations of a safe write, replaceable so that failures can be injected. Each answers
// as its system call does (-1 and errno on failure); an operation left null is the system's.
struct TSafeFileOps {
    long (*Write)(int Fd, const void* Buffer, size_t Count) = nullptr;
    int (*Sync)(int Fd) = nullptr;
    int (*Rename)(const char* From, const char* To) = nullptr;
    // Gives the unnamed temporary its name: From is its "/proc/self/fd/<n>" (linkat, links followed).
    int (*Link)(const char* From, const char* To) = nullptr;
    // One attempt to take the lock of the open lock file without waiting (flock, exclusive).
    int (*Lock)(int Fd) = nullptr;
};

// The operations with the system's own in place of those not given.
TSafeFileOps WithSystemOps(const TSafeFileOps& Ops);

// A passing name beside the file: "<file>.~<pid>-<n><suffix>", n counted in the process.
std::filesystem::path PassingName(const std::filesystem::path& Beside, const char* Suffix = ".tmp");

// Writes all bytes through the write operation; false with errno set.
bool WriteAll(const TSafeFileOps& Ops, int Fd, const void* Data, size_t Size);

// The process's file mode creation mask, read without changing it (022 where it cannot be read).
mode_t CreationMask();

// Gives a new file the owner, group and mode of the file it replaces, or (none) the mode a new file
// gets. The owner changes only where the process may; a group the user is no member of is left.
void TakeOverAttributes(int Fd, const struct stat* Replaced);

// Flushes the folder's entries to disk through the sync operation; 0 or the error number.
int SyncFolder(const TSafeFileOps& Ops, const std::filesystem::path& Folder);

// Whether the existing file counts as read-only for this process: a file without any write right,
// for every user and the super-user too; one of the user's own without the owner's write right;
// another user's file the process may not write.
bool IsReadOnlyFile(const std::string& Path, const struct stat& St);

// A file beside the target that takes the new bytes before it replaces the target. Where the file
// system allows, it has no name until it is complete, so that a process killed while writing leaves
// nothing behind; elsewhere, and where the unnamed file cannot be given a name (no /proc, linkat
// refused), it has a passing name made exclusively, with the mode the unnamed one had.
class TSafeTempFile {
public:
    // Mode is the widest the file may have while it is written.
    TSafeTempFile(const std::filesystem::path& Target, mode_t Mode, const TSafeFileOps& Ops = {});
    ~TSafeTempFile();
    TSafeTempFile(const TSafeTempFile&) = delete;
    TSafeTempFile& operator=(const TSafeTempFile&) = delete;

    bool IsOpen() const noexcept { return FFd >= 0; }
    int Error() const noexcept { return FError; }
    int Fd() const noexcept { return FFd; }
    // The passing name, once the file has one.
    const std::filesystem::path& Path() const noexcept { return FPath; }
    // Flushes the bytes, gives an unnamed file its passing name and closes the file; false with errno.
    bool Finish();
    // Renames the finished file over the target; false with errno (the passing file then goes).
    bool ReplaceTarget();
    // The passing file stays (it was renamed over the target).
    void Keep() noexcept { FKept = true; }

private:
    bool NameByCopy();

    TSafeFileOps FOps;
    std::filesystem::path FTarget;
    std::filesystem::path FPath;
    int FFd = -1;
    int FError = 0;
    bool FKept = false;
};

// Checks the place of an output file before it is written: empty when it may be written, else a few
// words why not: the same file as one of the inputs (same device and inode), an existing target that
// is no regular file (a device, FIFO, socket, folder or symbolic link), a read-only file.
std::string CheckOutputTarget(const std::string& Target, const std::vector<std::string>& Inputs);

// Writes the bytes as the output file: the target is checked (CheckOutputTarget), the bytes go to a
// temporary beside it that takes over an existing target's owner and mode, are flushed and renamed
// over it, and the folder is flushed. False with a few words in Error; the target is then unchanged.
bool WriteOutputFile(const std::string& Target, const void* Data, size_t Size, const std::vector<std::string>& Inputs,
                     std::string& Error, const TSafeFileOps& Ops = {});

// The advisory lock of a file that programs save: an exclusive flock lock, which belongs to one open
// file description, on a lock file beside it (never on the file itself, which a save replaces). The
// kernel frees it when the process ends, however it ends. Held from construction until destruction,
// unless it could not be; the holder removes the lock file when it lets the lock go, and a program
// that waited for a lock file that was removed meanwhile takes the lock of the new one.
class TFileLock {
public:
    enum TState { Held, Unsupported, Busy, Refused };
    // Waits at most WaitMs for another holder; the lock file is "<folder>/.<name>.lock".
    TFileLock(const std::filesystem::path& File, int WaitMs, const TSafeFileOps& Ops = {});
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Held; Unsupported: no lock could be taken here (the file system has none, or the lock file
    // cannot be made), Error tells why; Busy: another holder kept it for the whole wait; Refused:
    // something other than a regular file (a link, FIFO, folder, device or socket) has the lock
    // file's name, and it is left as it is.
    TState State() const noexcept { return FState; }
    int Error() const noexcept { return FError; }
    const std::filesystem::path& LockPath() const noexcept { return FLockPath; }
    static std::filesystem::path LockFileOf(const std::filesystem::path& File);

private:
    std::filesystem::path FLockPath;
    int FFd = -1;
    int FError = 0;
    TState FState = Unsupported;
};

} // namespace Vaqutil_ns
