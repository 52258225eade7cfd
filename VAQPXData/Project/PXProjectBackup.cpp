// The project manager's files: save names, version and numbered backups, the safe replacement of a project file,
// recovery files, auto-save and archive.
#include "VAQPXData/Project/PXProjectManagerImpl.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFileKinds.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Pxd_ns {

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const UnicodeString& Name) {
    return fs::path(Name.ToUtf8());
}
UnicodeString FromPath(const fs::path& Path) {
    return UnicodeString::FromUtf8(Path.string());
}

UnicodeString ErrnoText(int Error) {
    return UnicodeString::FromUtf8(std::strerror(Error));
}

// The process id of a passing name "<name>.~<pid>-<n><suffix>" of the file's name; 0 for any other name.
long PassingNamePid(const std::string& Entry, const std::string& Name, std::string_view Suffix) {
    const std::string Prefix = Name + ".~";
    if (Entry.size() <= Prefix.size() + Suffix.size() || Entry.compare(0, Prefix.size(), Prefix) != 0 ||
        Entry.compare(Entry.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        return 0;
    const std::string_view Rest(Entry.c_str() + Prefix.size(), Entry.size() - Prefix.size() - Suffix.size());
    const size_t Dash = Rest.find('-');
    if (Dash == 0 || Dash == std::string_view::npos || Dash + 1 == Rest.size() ||
        Rest.find_first_not_of("0123456789-") != std::string_view::npos || Rest.find('-', Dash + 1) != Rest.npos)
        return 0;
    return std::strtol(std::string(Rest.substr(0, Dash)).c_str(), nullptr, 10);
}

bool ProcessEnded(long Pid) {
    return Pid > 0 && Pid != ::getpid() && ::kill(static_cast<pid_t>(Pid), 0) != 0 && errno == ESRCH;
}

// Removes the passing files "<name>.~<pid>-<n>.tmp" of the file's name in the folder that a process
// left behind that no longer runs.
void RemoveStaleTemporaries(const fs::path& Folder, const std::string& Name) {
    std::error_code Ec;
    for (fs::directory_iterator It(Folder, Ec), End; !Ec && It != End; It.increment(Ec)) {
        if (!ProcessEnded(PassingNamePid(It->path().filename().string(), Name, ".tmp")))
            continue;
        if (fs::is_regular_file(fs::symlink_status(It->path(), Ec)) && ::unlink(It->path().c_str()) == 0)
            VAQLog(LogInfo, u"Removed %s that an ended process left behind", FromPath(It->path()));
    }
}

// The spare name of the replaced file in the backup folder while the backups turn over:
// "<name>.~<pid>-<n>.spare". Unlike a temporary it may be the only copy of a version, so a spare left
// behind is moved into the backups, never deleted unread.
constexpr std::string_view SpareSuffix = ".spare";

// Whether the two regular files hold the same bytes (both read whole, with the project file cap).
bool SameContent(const fs::path& A, const fs::path& B) {
    std::string First;
    std::string Second;
    Platform::TFileReadError Failure;
    return Platform::ReadRegularFile(A.string(), MaxProjectFileSize, First, Failure) &&
           Platform::ReadRegularFile(B.string(), MaxProjectFileSize, Second, Failure) && First == Second;
}

// Moves the spare into the numbered backups "<base>.1" to "<base>.<count>" of the folder: the
// backups below the first free number move up by one (the last one, when none is free, takes the
// place of the oldest), then the spare becomes the first. A step that fails ends the move: every
// version keeps its name and the spare stays, so that a later save finishes it. False with
// the failed step in Error.
bool MoveSpareIntoBackups(const fs::path& Folder, const std::string& Base, int32_t Count, const fs::path& Spare,
                          const TPXFileOps& Ops, UnicodeString& Error) {
    std::error_code Ec;
    const auto Numbered = [&](int32_t N) { return Folder / (Base + "." + std::to_string(N)); };
    Count = Count < 1 ? 1 : Count;
    int32_t Free = Count;
    for (int32_t N = 1; N <= Count; ++N) {
        if (!fs::exists(fs::symlink_status(Numbered(N), Ec))) {
            Free = N;
            break;
        }
    }
    const auto Move = [&](const fs::path& From, const fs::path& To) {
        if (Ops.Rename(From.c_str(), To.c_str()) == 0)
            return true;
        Error = Platform::Format(u"\"%s\" could not be renamed to \"%s\": %s", FromPath(From), FromPath(To),
                                 ErrnoText(errno));
        return false;
    };
    for (int32_t N = Free - 1; N >= 1; --N)
        if (!Move(Numbered(N), Numbered(N + 1)))
            return false;
    return Move(Spare, Numbered(1));
}

// The reason of a failed whole-file read as the manager words it.
UnicodeString ReadErrorText(const Platform::TFileReadError& Failure) {
    switch (Failure.kind) {
    case Platform::TFileReadError::IsDirectory:
    case Platform::TFileReadError::NotRegular:
        return u"not a regular file";
    case Platform::TFileReadError::TooLarge:
        return Platform::Format(u"larger than %d MiB", int32_t(MaxProjectFileSize >> 20));
    default:
        return ErrnoText(Failure.error);
    }
}

// Copies a regular file of at most MaxProjectFileSize bytes to the destination through a temporary
// file and a rename, so that a failed copy leaves no partial destination. An existing destination
// is replaced.
bool CopyFileSafely(const fs::path& From, const fs::path& To, const TPXFileOps& Ops, UnicodeString& Error) {
    std::string Bytes;
    Platform::TFileReadError Failure;
    struct stat Source {};
    if (!Platform::ReadRegularFile(From.string(), MaxProjectFileSize, Bytes, Failure, &Source)) {
        Error = ReadErrorText(Failure);
        return false;
    }
    Vaqutil_ns::TSafeTempFile Temp(To, Source.st_mode & 0777, Ops);
    if (!Temp.IsOpen()) {
        Error = ErrnoText(Temp.Error());
        return false;
    }
    Vaqutil_ns::TakeOverAttributes(Temp.Fd(), &Source);
    errno = 0;
    if (!Vaqutil_ns::WriteAll(Ops, Temp.Fd(), Bytes.data(), Bytes.size()) || !Temp.Finish() || !Temp.ReplaceTarget()) {
        Error = ErrnoText(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

// The regular file at the end of the chain of links that starts at the path; empty when the path
// is no link or the chain ends elsewhere.
fs::path FinalLinkTarget(const fs::path& Path) {
    std::error_code Ec;
    fs::path Current = Path;
    for (int Depth = 0; Depth < 40; ++Depth) {
        if (!fs::is_symlink(fs::symlink_status(Current, Ec)))
            return Depth > 0 && fs::is_regular_file(fs::symlink_status(Current, Ec)) ? Current.lexically_normal()
                                                                                     : fs::path();
        const fs::path Next = fs::read_symlink(Current, Ec);
        if (Ec)
            return {};
        Current = Next.is_absolute() ? Next : Current.parent_path() / Next;
    }
    return {};
}

// The start of every recovery file's name: "Recover_PX8Version_<a>-<b>-<c>_".
constexpr std::string_view RecoveryPrefix = "Recover_PX8Version_";

// The part of a recovery file's name after its version, "Recover_PX8Version_<a>-<b>-<c>_<tail>"; empty
// for any other name, and for a passing name of a save (".~").
std::string_view RecoveryTail(std::string_view Entry) {
    if (Entry.substr(0, RecoveryPrefix.size()) != RecoveryPrefix || Entry.find(".~") != Entry.npos)
        return {};
    size_t At = RecoveryPrefix.size();
    for (const char End : {'-', '-', '_'}) {
        const size_t Digits = At;
        while (At < Entry.size() && Entry[At] >= '0' && Entry[At] <= '9')
            ++At;
        if (At == Digits || At == Entry.size() || Entry[At] != End)
            return {};
        ++At;
    }
    return Entry.substr(At);
}

// Whether the tail is the file's name, or the file's name with the ".<yyyymmddThhmmssZ>[-<n>]" under which
// earlier versions of the program set a recovery file aside.
bool IsRecoveryTailOf(std::string_view Tail, std::string_view Name) {
    if (Tail.substr(0, Name.size()) != Name)
        return false;
    const std::string_view Stamp = Tail.substr(Name.size());
    if (Stamp.empty())
        return true;
    const auto Digits = [](std::string_view Text) {
        return !Text.empty() && Text.find_first_not_of("0123456789") == Text.npos;
    };
    if (Stamp.size() < 17 || Stamp[0] != '.' || !Digits(Stamp.substr(1, 8)) || Stamp[9] != 'T' ||
        !Digits(Stamp.substr(10, 6)) || Stamp[16] != 'Z')
        return false;
    return Stamp.size() == 17 || (Stamp[17] == '-' && Digits(Stamp.substr(18)));
}

// The write time of the header of a project file; false when the path names no regular file (a FIFO
// is not waited on; a link is followed only when Follow is set) or the file does not start as a project.
bool ProjectWriteTime(const fs::path& Path, uint32_t& WriteTime, bool Follow = false) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | (Follow ? 0 : O_NOFOLLOW) | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    uint8_t Head[12];
    size_t Got = 0;
    struct stat St {};
    if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode)) {
        while (Got < sizeof Head) {
            const ssize_t N = ::read(Fd, Head + Got, sizeof Head - Got);
            if (N < 0 && errno == EINTR)
                continue;
            if (N <= 0)
                break;
            Got += static_cast<size_t>(N);
        }
    }
    ::close(Fd);
    if (Got < sizeof Head)
        return false;
    std::u16string Tag;
    for (int I = 0; I < 4; ++I)
        if (Head[I] != 0)
            Tag.push_back(static_cast<char16_t>(Head[I]));
    int32_t Kind = 0;
    for (int32_t K = 1; K < Vaqutil_ns::kFileKindCount && Kind == 0; ++K)
        if (Tag == Vaqutil_ns::Vaqfiletypes[K])
            Kind = K;
    if (!IsProjectKind(Kind))
        return false;
    WriteTime = (uint32_t(Head[8]) << 24) | (uint32_t(Head[9]) << 16) | (uint32_t(Head[10]) << 8) | uint32_t(Head[11]);
    return true;
}

// The recovery file in the folder written last (by its header) of those whose tail the filter takes and
// whose write time is after After; empty when there is none. Skip names a file left out.
fs::path NewestRecoveryFile(const fs::path& Folder, const std::function<bool(std::string_view Tail)>& Takes,
                            uint32_t After, const std::set<std::string>& Skip = {}) {
    fs::path Best;
    uint32_t BestTime = After;
    std::error_code Ec;
    std::vector<fs::path> Entries;
    for (fs::directory_iterator It(Folder, Ec), End; !Ec && It != End; It.increment(Ec))
        Entries.push_back(It->path());
    // The same answer whatever order the folder lists its entries in.
    std::sort(Entries.begin(), Entries.end());
    for (const fs::path& Entry : Entries) {
        const std::string Name = Entry.filename().string();
        const std::string_view Tail = RecoveryTail(Name);
        uint32_t Time = 0;
        if (Tail.empty() || !Takes(Tail) || Skip.count(Entry.string()) != 0 || !ProjectWriteTime(Entry, Time))
            continue;
        // At equal times the first name wins: the one without a stamp sorts first.
        if (Time > BestTime) {
            BestTime = Time;
            Best = Entry;
        }
    }
    return Best;
}

} // namespace

UnicodeString SafeProjectFileName(const UnicodeString& Label) {
    std::u16string Out;
    for (char16_t C : std::u16string_view(Label)) {
        if (C == u'/' || C == 0 || C < 0x20 || C == 0x7F)
            Out.push_back(u'_');
        else
            Out.push_back(C);
    }
    size_t Start = 0;
    while (Start < Out.size() && Out[Start] == u'.')
        ++Start;
    Out.erase(0, Start);
    if (Out.empty())
        return u"Project";
    return UnicodeString(std::move(Out));
}

UnicodeString FileNameWithKindExtension(const UnicodeString& FileName, int32_t FileKind) {
    if (FileKind < 0 || FileKind >= Vaqutil_ns::kFileKindCount)
        return FileName;
    fs::path Path = ToPath(FileName);
    std::string Extension = "." + UnicodeString(Vaqutil_ns::Vaqfiletypes[FileKind]).ToUtf8();
    for (char& C : Extension)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    Path.replace_extension(Extension);
    return FromPath(Path);
}

void SetStoredRootID(Platform::TStream& Stream, Bo_ns::TBigBinStreamHeader& Stored, uint32_t RootID) {
    // The root id is the sixth word of the header, big-endian, after the tag and four words.
    constexpr int64_t RootIDOffset = 20;
    const int64_t Size = Stream.Size();
    const int64_t Position = Stream.Position();
    const uint32_t Difference = Stored.RootID ^ RootID;
    const uint8_t DifferenceBytes[4] = {uint8_t(Difference >> 24), uint8_t(Difference >> 16), uint8_t(Difference >> 8),
                                        uint8_t(Difference)};
    // The raw CRC (no start or end inversion) of the four bytes, then carried over the rest of the
    // checked range, which ends before the trailer.
    uint32_t Raw = 0;
    for (uint8_t Byte : DifferenceBytes) {
        Raw ^= Byte;
        for (int Bit = 0; Bit < 8; ++Bit)
            Raw = (Raw & 1) != 0 ? (Raw >> 1) ^ 0xEDB88320u : Raw >> 1;
    }
    const auto Rest = static_cast<uint64_t>(Size - 4 - (RootIDOffset + 4));
    uint8_t Trailer[4] = {};
    Stream.SetPosition(Size - 4);
    Stream.ReadBuffer(Trailer, 4);
    const uint32_t OldCrc = (uint32_t(Trailer[0]) << 24) | (uint32_t(Trailer[1]) << 16) | (uint32_t(Trailer[2]) << 8) |
                            uint32_t(Trailer[3]);
    const uint32_t NewCrc = OldCrc ^ Vaqutil_ns::Crc32Combine(Raw, 0, Rest);
    const uint8_t IDBytes[4] = {uint8_t(RootID >> 24), uint8_t(RootID >> 16), uint8_t(RootID >> 8), uint8_t(RootID)};
    const uint8_t CrcBytes[4] = {uint8_t(NewCrc >> 24), uint8_t(NewCrc >> 16), uint8_t(NewCrc >> 8), uint8_t(NewCrc)};
    Stream.SetPosition(RootIDOffset);
    Stream.WriteBuffer(IDBytes, 4);
    Stream.SetPosition(Size - 4);
    Stream.WriteBuffer(CrcBytes, 4);
    Stream.SetPosition(Position);
    Stored.RootID = RootID;
}

void RemoveStaleSaveFiles(const fs::path& File, const fs::path& BackupFolder) {
    RemoveStaleTemporaries(File.has_parent_path() ? File.parent_path() : fs::path("."), File.filename().string());
    if (!BackupFolder.empty())
        RemoveStaleTemporaries(BackupFolder, File.filename().string());
}

UnicodeString FinishUnfinishedRotations(const fs::path& File, const std::string& Name, const fs::path& BackupFolder,
                                        int32_t Count, const TPXFileOps& Given) {
    const TPXFileOps Ops = Vaqutil_ns::WithSystemOps(Given);
    // The spares of ended saves (this process's own saves have ended too), the oldest version first.
    std::vector<std::pair<int64_t, fs::path>> Spares;
    std::error_code Ec;
    for (fs::directory_iterator It(BackupFolder, Ec), End; !Ec && It != End; It.increment(Ec)) {
        const long Pid = PassingNamePid(It->path().filename().string(), Name, SpareSuffix);
        struct stat St {};
        if ((Pid != ::getpid() && !ProcessEnded(Pid)) || ::lstat(It->path().c_str(), &St) != 0 || !S_ISREG(St.st_mode))
            continue;
        Spares.emplace_back(int64_t(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec, It->path());
    }
    std::sort(Spares.begin(), Spares.end());
    struct stat Current {};
    const bool HasFile = ::stat(File.c_str(), &Current) == 0 && S_ISREG(Current.st_mode);
    for (const auto& [Time, Spare] : Spares) {
        struct stat St {};
        if (::lstat(Spare.c_str(), &St) != 0)
            continue;
        // A save that ended before it replaced the file left a second name or a copy of it.
        if (HasFile && ((St.st_dev == Current.st_dev && St.st_ino == Current.st_ino) || SameContent(Spare, File))) {
            if (::unlink(Spare.c_str()) == 0)
                VAQLog(LogInfo, u"Removed %s, a second name of %s that an ended save left behind", FromPath(Spare),
                       FromPath(File));
            continue;
        }
        // Without the number of backups the user keeps, no place among them is known: the version waits
        // as a spare, and nothing is renamed over a backup.
        if (Count < 1) {
            VAQLog(LogInfo, u"%s, a version of %s that an ended save left, is kept until a save turns the backups over",
                   FromPath(Spare), FromPath(File));
            continue;
        }
        UnicodeString Error;
        if (!MoveSpareIntoBackups(BackupFolder, Name, Count, Spare, Ops, Error)) {
            VAQLog(LogWarning, u"The backups of %s that an ended save left unfinished could not be turned over: %s",
                   FromPath(File), Error);
            return Error;
        }
        Vaqutil_ns::SyncFolder(Ops, BackupFolder);
        VAQLog(LogInfo, u"Finished the turn-over of the backups of %s that an ended save left: %s is the first backup",
               FromPath(File), FromPath(Spare));
    }
    return {};
}

TPXFileIdentity FileIdentityOf(const fs::path& Path, const struct stat& St) {
    TPXFileIdentity Identity;
    Identity.Path = Path.string();
    Identity.Device = St.st_dev;
    Identity.Inode = St.st_ino;
    Identity.Size = St.st_size;
    Identity.MTimeSec = St.st_mtim.tv_sec;
    Identity.MTimeNsec = St.st_mtim.tv_nsec;
    return Identity;
}

// ---------------------------------------------------------------------------------------------
// Names

UnicodeString TPXProjectManager::GetBackupFolder(const UnicodeString& FileName) {
    if (!FBackupFolder.empty())
        return FBackupFolder;
    return FromPath(ToPath(FileName).parent_path() / "Backup");
}

fs::path TPXProjectManager::RecoveryFolderForUnnamed() {
    if (!FRecoveryFolder.empty())
        return ToPath(FRecoveryFolder);
    fs::path Base;
    if (const char* State = std::getenv("XDG_STATE_HOME"); State != nullptr && State[0] == '/')
        Base = State;
    else if (const char* Home = std::getenv("HOME"); Home != nullptr && Home[0] == '/')
        Base = fs::path(Home) / ".local" / "state";
    else
        Base = fs::temp_directory_path() / ("vaq-" + std::to_string(::getuid()));
    return Base / "vaq" / "recovery";
}

UnicodeString TPXProjectManager::GetRecoverFileName(const UnicodeString& FileName) {
    const fs::path Path = ToPath(FileName);
    const std::string Name = "Recover_PX8Version_" + std::to_string(FWriteDataVersion >> 24) + "-" +
                             std::to_string((FWriteDataVersion >> 16) & 0xFF) + "-" +
                             std::to_string((FWriteDataVersion >> 8) & 0xFF) + "_";
    // A project without a folder (a new one, named by its label) keeps its recovery file in the
    // user's state folder, never beside the program's working folder.
    fs::path Recovery = !Path.has_parent_path()
                            ? RecoveryFolderForUnnamed() / (Name + SafeProjectFileName(FileName).ToUtf8())
                            : ToPath(GetBackupFolder(FileName)) / (Name + Path.filename().string());
    // The name the save writes: one without extension gets ".vp9" there.
    if (!Recovery.has_extension())
        Recovery += ".vp9";
    return FromPath(Recovery);
}

// ---------------------------------------------------------------------------------------------
// Saves

bool TPXProjectManager::PrepareSaveFileName(UnicodeString& FileName, bool AsCopy, bool& NewFile, TSaveTarget& Target) {
    const bool Unnamed = !ToPath(FileName).has_parent_path();
    if (!NewFile && Unnamed) {
        FileName = SafeProjectFileName(FActive ? FActive->GetLabel() : FileName);
        NewFile = true;
    }
    std::error_code Ec;
    fs::path Path = fs::absolute(ToPath(FileName), Ec);
    if (Ec)
        Path = ToPath(FileName);
    FileName = FromPath(Path);
    const uint32_t HWChange = FActive ? FActive->GetHWDBChange() : 0;
    const bool OlderData =
        (FFileDataVersion & ~Bo_ns::FileVersionIgnoredBit) < (FWriteDataVersion & ~Bo_ns::FileVersionIgnoredBit);
    const bool VersionBackup = (HWChange != 0 || OlderData) && fs::exists(Path, Ec);
    // The version backup is taken of the file as named, after the target has been checked.
    const fs::path Source = Path;
    const UnicodeString SourceName = FileName;
    fs::path Backup = ToPath(GetBackupFolder(FileName));
    // A recovery save makes the folder only for a version backup; the recovery file makes its own.
    if ((FSaveMode != 2 || VersionBackup) && !fs::is_directory(Backup, Ec)) {
        if (!fs::create_directory(Backup, Ec) && !fs::is_directory(Backup, Ec))
            Backup = Path.parent_path();
    }
    Target.BackupFolder = Backup;
    Target.Rotate = !AsCopy && !NewFile && FBackupCount > 0;
    Target.KnownFile = !NewFile && FSaveMode != 2;
    if (FSaveMode == 2) {
        // A project without a folder keeps its recovery file in the user's state folder.
        FileName = GetRecoverFileName(Unnamed ? FromPath(Path.filename()) : FileName);
        Target.Rotate = false;
    }
    Path = ToPath(FileName);
    if (!Path.has_extension())
        Path += ".vp9";
    fs::path Absolute = fs::absolute(Path, Ec);
    Target.Path = Ec ? Path : Absolute;
    Target.Named = Target.Path;
    FileName = FromPath(Target.Path);
    // A project the user keeps behind a link of their own is saved to the file the link names, once
    // resolved, and the link stays. Recovery files are never written through a link.
    if (FSaveMode != 2) {
        if (const fs::path Final = FinalLinkTarget(Target.Path); !Final.empty()) {
            VAQLog(LogInfo, u"Saving %s to the file %s that the link names; the link is kept", FileName,
                   FromPath(Final));
            Target.Path = Final;
        }
    }
    // From the check that the file is unchanged to the end of the turn-over of its backups, no other
    // program that locks alike saves it.
    if (FSaveMode != 2 && !LockSaveTarget(Target))
        return false;
    if (!CheckReplaceable(Target))
        return false;
    if (VersionBackup) {
        std::string HWPart;
        if (HWChange != 0)
            HWPart = "HWDB" + std::to_string(HWChange >> 24) + "-" + std::to_string((HWChange >> 16) & 0xFF) + "-" +
                     std::to_string(HWChange & 0xFFFF) + "_";
        const fs::path VersionBackup =
            Backup / ("Backup_PX8Version_" + std::to_string(FFileDataVersion >> 24) + "-" +
                      std::to_string((FFileDataVersion >> 16) & 0xFF) + "-" +
                      std::to_string((FFileDataVersion >> 8) & 0xFF) + "_" + HWPart + Source.filename().string());
        UnicodeString Error;
        if (!CopyFileSafely(Source, VersionBackup, Vaqutil_ns::WithSystemOps(FFileOps), Error)) {
            VAQLog(LogWarning, u"TPXProjectManager - the backup %s could not be written: %s", FromPath(VersionBackup),
                   Error);
            FLastError = Platform::Format(u"The backup file could not be created: %s", Error);
            Show(0xa1020040, u"", SourceName, FromPath(VersionBackup));
            return false;
        }
        NoteFolderSync(Backup);
        VAQLog(LogInfo, u"Creating backup %s (version 0x%08x) of file %s ( version 0x%08x)", FromPath(VersionBackup),
               FWriteDataVersion, SourceName, FWriteDataVersion);
        if (FActive)
            FActive->ClearHWDBChange();
    }
    return true;
}

TPXFileIdentity TPXProjectManager::DiskIdentity(const fs::path& Path) {
    struct stat St {};
    if (::stat(Path.c_str(), &St) != 0)
        return {};
    return FileIdentityOf(Path, St);
}

bool TPXProjectManager::LockSaveTarget(TSaveTarget& Target) {
    Target.Lock = std::make_unique<Vaqutil_ns::TFileLock>(Target.Path, SaveLockWaitMs, FFileOps);
    switch (Target.Lock->State()) {
    case Vaqutil_ns::TFileLock::Held:
        return true;
    case Vaqutil_ns::TFileLock::Busy:
        FLastError = Platform::Format(u"The file is being saved by another program: %s", FromPath(Target.Named));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    case Vaqutil_ns::TFileLock::Refused:
        FLastError = Platform::Format(u"Cannot save \"%s\": its lock file \"%s\" is not a regular file",
                                      FromPath(Target.Named), FromPath(Target.Lock->LockPath()));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    default:
        VAQLog(LogWarning,
               u"TPXProjectManager - the file %s is saved without the lock against other programs saving it at the "
               u"same time: the lock file %s cannot be locked: %s",
               FromPath(Target.Path), FromPath(Target.Lock->LockPath()), ErrnoText(Target.Lock->Error()));
        return true;
    }
}

bool TPXProjectManager::CheckReplaceable(const TSaveTarget& Target) {
    struct stat St {};
    // A link that leads nowhere, in a circle or to anything but a regular file is never replaced by
    // the file (a link to a regular file was resolved to that file before); nor is a folder, device,
    // FIFO or socket.
    if (::lstat(Target.Path.c_str(), &St) != 0)
        return true;
    if (!S_ISREG(St.st_mode)) {
        FLastError = Platform::Format(u"Cannot save \"%s\": not a regular file", FromPath(Target.Named));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    }
    // The file this project came from or was last saved to must still be the one on disk.
    const bool OwnFile = !FDiskIdentity.Path.empty() && FDiskIdentity.Path == Target.Named.string();
    if (Target.KnownFile && OwnFile && !(FileIdentityOf(Target.Named, St) == FDiskIdentity)) {
        FLastError = Platform::Format(u"The file was changed by another program since it was opened: %s",
                                      FromPath(Target.Named));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    }
    if (Vaqutil_ns::IsReadOnlyFile(Target.Path.string(), St)) {
        FLastError = Platform::Format(u"The file is read-only: %s", FromPath(Target.Path));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    }
    // Another file than the project's own is replaced only when the caller confirms it; a recovery
    // file replaces the one of its name, which the open of the project offered.
    if (!OwnFile && FSaveMode != 2 && !(FConfirmReplace && FConfirmReplace(FromPath(Target.Named)))) {
        FLastError =
            Platform::Format(u"The file exists and replacing it was not confirmed: %s", FromPath(Target.Named));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FLastError);
        return false;
    }
    return true;
}

fs::path TPXProjectManager::LinkSpareBackup(const TSaveTarget& Target) {
    std::error_code Ec;
    if (!fs::is_regular_file(fs::symlink_status(Target.Path, Ec)))
        return {};
    // The file itself stays where it is until the new one replaces it: the spare is a second name
    // of it, or a copy where the folder cannot hold one.
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const fs::path Spare =
            Vaqutil_ns::PassingName(Target.BackupFolder / Target.Named.filename(), SpareSuffix.data());
        if (::link(Target.Path.c_str(), Spare.c_str()) == 0)
            return Spare;
        if (errno == EEXIST)
            continue;
        UnicodeString Error;
        if (!fs::exists(fs::symlink_status(Spare, Ec)) &&
            CopyFileSafely(Target.Path, Spare, Vaqutil_ns::WithSystemOps(FFileOps), Error))
            return Spare;
        break;
    }
    Show(0xa1020008, u"");
    return {};
}

void TPXProjectManager::RotateBackups(const TSaveTarget& Target, const fs::path& Spare) {
    UnicodeString Error;
    const std::string Base = Target.Named.filename().string();
    if (!MoveSpareIntoBackups(Target.BackupFolder, Base, FBackupCount, Spare, Vaqutil_ns::WithSystemOps(FFileOps),
                              Error)) {
        // The new file is in place; the replaced version keeps its spare name, which the next save
        // that turns the backups over moves into them, and the older backups keep theirs.
        FRotationError = Platform::Format(
            u"The file was saved, but its backup \"%s\" was not renewed (%s); the replaced version is kept as \"%s\"",
            FromPath(Target.BackupFolder / (Base + ".1")), Error, FromPath(Spare));
        VAQLog(LogWarning, u"TPXProjectManager - %s", FRotationError);
        Show(0xa1020008, u"");
    }
    NoteFolderSync(Target.BackupFolder);
}

void TPXProjectManager::NoteFolderSync(const fs::path& Folder) {
    const int Error = Vaqutil_ns::SyncFolder(Vaqutil_ns::WithSystemOps(FFileOps), Folder);
    if (Error == 0 || !FFolderSyncError.empty())
        return;
    FFolderSyncError = Platform::Format(u"The file was written, but the folder \"%s\" could not be flushed to disk: %s",
                                        FromPath(Folder), ErrnoText(Error));
}

bool TPXProjectManager::WriteSaveTarget(const TSaveTarget& Target, const void* Data, size_t Size,
                                        UnicodeString& Error) {
    const TPXFileOps Ops = Vaqutil_ns::WithSystemOps(FFileOps);
    std::error_code Ec;
    // A recovery file is replaced as a project file is, so that one is always there: an earlier run's
    // was offered when the project was opened.
    if (FSaveMode == 2)
        fs::create_directories(Target.Path.parent_path(), Ec);
    RemoveStaleSaveFiles(Target.Path, {});
    if (Target.Rotate) {
        RemoveStaleTemporaries(Target.BackupFolder, Target.Named.filename().string());
        // A turn-over that an earlier save left unfinished comes first, so that its version keeps
        // its place before the one this save replaces.
        FinishUnfinishedRotations(Target.Path, Target.Named.filename().string(), Target.BackupFolder, FBackupCount,
                                  FFileOps);
    }
    // The new file has the owner, group and mode of the file it replaces; it is never readable by
    // more users than that one while it is written. A new file is private until its mode is set.
    struct stat St {};
    const bool Replaces = ::stat(Target.Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
    Vaqutil_ns::TSafeTempFile Temp(Target.Path, Replaces ? (St.st_mode & 0777) : 0600, Ops);
    if (!Temp.IsOpen()) {
        Error =
            Platform::Format(u"Cannot create a file beside \"%s\": %s", FromPath(Target.Path), ErrnoText(Temp.Error()));
        return false;
    }
    Vaqutil_ns::TakeOverAttributes(Temp.Fd(), Replaces ? &St : nullptr);
    if (!Vaqutil_ns::WriteAll(Ops, Temp.Fd(), Data, Size)) {
        Error = Platform::Format(u"Cannot write \"%s\": %s", FromPath(Target.Path), ErrnoText(errno));
        return false;
    }
    if (!Temp.Finish()) {
        Error = Platform::Format(u"Cannot flush \"%s\": %s", FromPath(Target.Path), ErrnoText(errno));
        return false;
    }
    // Nothing among the numbered backups changes unless the file is replaced: the old file gets a
    // spare name first, and only after the rename do the backups turn over with it as the first.
    const fs::path Spare = Target.Rotate ? LinkSpareBackup(Target) : fs::path();
    if (!Temp.ReplaceTarget()) {
        const int Failure = errno;
        if (!Spare.empty())
            ::unlink(Spare.c_str());
        Error = Platform::Format(u"Cannot replace \"%s\": %s", FromPath(Target.Path), ErrnoText(Failure));
        return false;
    }
    NoteFolderSync(Target.Path.parent_path());
    if (!Spare.empty())
        RotateBackups(Target, Spare);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Recovery files, auto-save and archive

void TPXProjectManager::DeleteRecoveryFile(const UnicodeString& FileName) {
    const UnicodeString Recovery = GetRecoverFileName(FileName);
    std::error_code Ec;
    if (fs::exists(fs::symlink_status(ToPath(Recovery), Ec))) {
        VAQLog(LogInfo, u"Found deletable Recovery(%s) file for project(%s)", Recovery, FileName);
        const bool Deleted = fs::remove(ToPath(Recovery), Ec);
        VAQLog(LogInfo, u"Delete Recovery(%s) : Success(%d)", Recovery, int32_t(Deleted ? 1 : 0));
        FOwnRecoveryFiles.erase(ToPath(Recovery).string());
    } else {
        VAQLog(LogInfo, u"No Recovery file file for project(%s)", FileName);
    }
}

void TPXProjectManager::DeleteOwnRecoveryFile(const UnicodeString& FileName) {
    if (FileName.empty())
        return;
    const UnicodeString Recovery = GetRecoverFileName(FileName);
    if (FOwnRecoveryFiles.count(ToPath(Recovery).string()) == 0)
        return;
    DeleteRecoveryFile(FileName);
}

UnicodeString TPXProjectManager::FindNewerRecoveryFile(const UnicodeString& ProjectFile) {
    if (ProjectFile.empty())
        return {};
    std::error_code Ec;
    fs::path Project = fs::absolute(ToPath(ProjectFile), Ec);
    if (Ec)
        return {};
    // A project file whose header cannot be read is older than any recovery file. The user may keep
    // the project behind a link; recovery files are never taken through one.
    uint32_t ProjectTime = 0;
    if (!ProjectWriteTime(Project, ProjectTime, true))
        ProjectTime = 0;
    const fs::path Recovery = ToPath(GetRecoverFileName(FromPath(Project)));
    // Any version's recovery file of the file's name, and those earlier versions set aside.
    const std::string Name(RecoveryTail(Recovery.filename().string()));
    const fs::path Found = NewestRecoveryFile(
        Recovery.parent_path(), [&Name](std::string_view Tail) { return IsRecoveryTailOf(Tail, Name); }, ProjectTime);
    return Found.empty() ? UnicodeString() : FromPath(Found);
}

UnicodeString TPXProjectManager::FindUnsavedProjectRecovery() {
    // Those this run wrote are its own project's, not one that a run before left.
    const fs::path Found = NewestRecoveryFile(
        RecoveryFolderForUnnamed(), [](std::string_view) { return true; }, 0, FOwnRecoveryFiles);
    return Found.empty() ? UnicodeString() : FromPath(Found);
}

bool TPXProjectManager::AutoSave(uint8_t SaveMode) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::AutoSave");
    FSaveMode = SaveMode;
    struct TModeBack {
        uint8_t& Mode;
        ~TModeBack() { Mode = 0; }
    } ModeBack{FSaveMode};
    bool Result = false;
    if ((HasProjectFolder() || SaveMode == 2) && FModifiedSinceAutoSave) {
        Result = SaveProject(FProjectFileName, SaveMode == 2, false, false, nullptr);
        FModifiedSinceAutoSave = !Result;
    }
    return Result;
}

bool TPXProjectManager::Archive(const UnicodeString& FileName, TPXProgressCallback Progress) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::Archive");
    if (!FActive)
        return false;
    IPXManagedProject* Project = FActive.get();
    // The stored files are written with their content for this save only, whatever it throws.
    struct TContentBack {
        IPXManagedProject* Project;
        ~TContentBack() { Project->SetFilesWithContent(false); }
    } ContentBack{Project};
    Project->SetFilesWithContent(true);
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXProjectManager::Archive", 916,
                                          "SaveProject(Filename, false, false, true, ProgressProc)");
    return Guard.Call([&] { return SaveProject(FileName, false, false, true, Progress); });
}

} // namespace Pxd_ns
