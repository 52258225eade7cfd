// What the parts of the project manager share inside the library: log codes, the target of a save, and the
// loading of a project file.
#pragma once

#include "Platform/Format.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace Bo_ns {
class TVAQMemoryStream;
}

namespace Pxd_ns {

inline constexpr uint32_t LogCritical = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_CRIT;
inline constexpr uint32_t LogError = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
inline constexpr uint32_t LogWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
inline constexpr uint32_t LogInfo = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO;
inline constexpr uint32_t LogDebug = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG;

// Where a save writes: the file, and whether the numbered backups turn over before it is replaced.
struct TPXProjectManager::TSaveTarget {
    // The file written, and the name the project knows it by (another when that is a link to it).
    std::filesystem::path Path;
    std::filesystem::path Named;
    std::filesystem::path BackupFolder;
    bool Rotate = false;
    // The save replaces the file it knows (not a new file the user chose to replace).
    bool KnownFile = false;
    // The lock against other programs saving the file, held until the save ends.
    std::unique_ptr<Vaqutil_ns::TFileLock> Lock;
};

// How long a save waits for another program's save of the same file, in milliseconds.
inline constexpr int SaveLockWaitMs = 60000;

// What one read of a project stream found.
struct TPXProjectManager::TOpenRead {
    int16_t Result = 0;
    UnicodeString VersionText;
    UnicodeString ErrorText;
    uint32_t FileVersion = 0;
    uint32_t LowestSoftwareVersion = 0;
};

// Shows a registered message with the arguments through the message handler, or the log engine.
template <class... A>
int TPXProjectManager::Show(uint32_t ID, std::u16string_view Buttons, const A&... Args) {
    const char16_t* Format = Vaqinfo_ns::InfoFormatter().FindMessage(ID);
    UnicodeString Text =
        Format != nullptr ? Platform::Format(std::u16string_view(Format), Args...) : UnicodeString(u"Unknown error");
    if (FShowMessage)
        return FShowMessage(ID, Text, Buttons);
    return Vaqinfo_ns::InfoFormatter().DisplayMessage(ID, Text, Buttons);
}

// The largest project file that is read.
inline constexpr int64_t MaxProjectFileSize = int64_t(1) << 31;

// The file kinds that hold a project.
inline bool IsProjectKind(int32_t Kind) {
    return Kind == 17 || Kind == 20 || Kind == 22 || Kind == 24 || Kind == 16;
}

// Loads a regular file of at most MaxProjectFileSize bytes into the stream; a folder, FIFO, socket
// or device is refused without waiting. The header is looked at before the body is read: a file that
// does not start as a project, or is shorter than its header says, is refused without being read
// whole. False with the reason: the full text, and in Reason (when given) a few words for a user
// ("not a project file", "truncated", "permission denied", "not a regular file", ...); NoProject (when
// given) tells a file refused for its header. Opened, when given, receives the status of the file
// that was read.
bool LoadProjectFile(const UnicodeString& FileName, Bo_ns::TVAQMemoryStream& Stream, UnicodeString& Error,
                     struct stat* Opened = nullptr, UnicodeString* Reason = nullptr, bool* NoProject = nullptr);

// A few words for a user on why a file could not be opened, from the system's error number.
UnicodeString OpenErrorReason(int Error);

// Removes the passing files of a save of the file, beside it and in the backup folder (when given),
// that a process left behind that no longer runs.
void RemoveStaleSaveFiles(const std::filesystem::path& File, const std::filesystem::path& BackupFolder);

// Finishes the turn-over of the numbered backups (Count of them, of the file's name Name) that a save
// left unfinished when it ended between replacing the file and renaming the backups: each spare of
// an ended save moves into the backups, oldest first, unless it is the file itself (the save ended
// before it replaced it), when it goes. With a Count below 1 (an open, which cannot know how many
// backups the next save keeps) only those second names of the file go; every other spare stays for
// the next save that turns the backups over. Empty, or the step that failed (the spares then stay).
UnicodeString FinishUnfinishedRotations(const std::filesystem::path& File, const std::string& Name,
                                        const std::filesystem::path& BackupFolder, int32_t Count,
                                        const TPXFileOps& Ops);

// The identity of the file of the status under the name.
TPXFileIdentity FileIdentityOf(const std::filesystem::path& Path, const struct stat& St);

// Puts RootID into the root id of the stream header of a stream whose header and trailer were
// read and checked (Stored is that header; it takes the new id). The trailer is mended by the
// arithmetic of the CRC, not by another pass over the stream: two streams of one length differ in
// their CRC by the raw CRC of their difference, four bytes here, followed by the rest of the stream.
// The stream's position is kept.
void SetStoredRootID(Platform::TStream& Stream, Bo_ns::TBigBinStreamHeader& Stored, uint32_t RootID);

// The file name with the extension of the file kind (".vp10" for kind 20).
UnicodeString FileNameWithKindExtension(const UnicodeString& FileName, int32_t FileKind);

} // namespace Pxd_ns
