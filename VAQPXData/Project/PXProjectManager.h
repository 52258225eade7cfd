// TPXProjectManager: the one project manager of the process. It owns the active, the temporary and the sub-projects,
// creates, opens and saves projects, keeps backups and recovery files, and announces every change of the set of
// projects.
#pragma once

#include "Platform/Streams.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQUtil/VAQSafeFile.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Inst_ns {
class IVAQInstaller;
}

namespace Pxd_ns {

class IBaseDevice;
class ITFTDeviceTransfer;
class TPXBaseConfigs;
class TPXDeviceOperations;

// The file operations of a save, replaceable so that failures can be injected.
using TPXFileOps = Vaqutil_ns::TSafeFileOps;

// One file on disk under its name: what tells it from another file that took the name.
struct TPXFileIdentity {
    std::string Path;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t MTimeSec = 0;
    int64_t MTimeNsec = 0;
    bool operator==(const TPXFileIdentity&) const = default;
};

// Registers the manager's messages with the log engine; registering them again changes nothing.
void RegisterProjectManagerMessages();

// A version as "%d.%d.%d.%d", high byte first.
UnicodeString PXVersionText(uint32_t Version);

// The corrections of a data fix as the message after an open shows them: the first MaxShownCorrections lines, then
// "... and N more", and where the log keeps them all; empty without a line.
inline constexpr size_t MaxShownCorrections = 10;
UnicodeString CorrectionsText(const std::vector<UnicodeString>& Lines);

// A project label made safe to serve as a file name: no "/", NUL or control characters, no leading
// dots; empty gives "Project".
UnicodeString SafeProjectFileName(const UnicodeString& Label);

// The hardware database of the process as the manager sees it (its versions are 0 while there is none).
IPXManagerHWDB* GetProcessManagerHWDB();

class TPXProjectManager : public IPXProjectManager, public IPXAppProjectManager {
public:
    // The factory makes every project root; with StartUp, LoadMasterConfigs and NewProject(0) run.
    explicit TPXProjectManager(TPXProjectFactory Factory, bool StartUp = false);
    ~TPXProjectManager() override;
    TPXProjectManager(const TPXProjectManager&) = delete;
    TPXProjectManager& operator=(const TPXProjectManager&) = delete;

    // ---- IPXProjectManager
    IPXManagedProject* GetActiveProject() override;
    bool IsProjectActive() override { return FProjectActive; }
    bool IsProjectReady() override { return FProjectReady; }
    bool IsOpenInProgress() override { return FOpenInProgress; }
    bool BeginOpenProject(const UnicodeString& FileName, TPXProgressCallback Progress) override;
    IPXManagedProject* OpenSubProject(Platform::TStream* Stream, TPXProgressCallback Progress) override;
    void DiscardOpenSubProject(IPXManagedProject*& Project) override;
    void DiscardOpenProject() override;
    void DeleteRecoveryFile(const UnicodeString& FileName) override;
    const Bo_ns::TBlockFilterVersion& GetFilterVersion() override { return FFilterVersion; }
    UnicodeString GetProjectFileName() override;
    void SetProjectFileName(const UnicodeString& FileName) override { FProjectFileName = FileName; }
    UnicodeString GetRecoverFileName(const UnicodeString& FileName) override;
    // Reads the DSP function table, once per manager.
    void LoadMasterConfigs() override;
    // ---- IPXAppProjectManager
    bool HasActiveProject() override;
    Bo_ns::IBlockObject* FindActiveObjectByUID(Bo_ns::TUID* UID) override;

    bool NewProject(int32_t WizardKind) override;
    bool FinishOpenProject(int32_t HWUpdateMode) override;
    void CloseProjects() override;
    void SetWriteDataVersion(uint32_t Version) override;
    uint32_t GetWriteDataVersion() override { return FWriteDataVersion; }
    int32_t GetProjectFileKind() override { return FFileKind; }
    void SetBackupCount(uint32_t Count) override { FBackupCount = static_cast<int32_t>(Count > 20 ? 20 : Count); }
    void SetBackupFolder(const UnicodeString& Folder) override { FBackupFolder = Folder; }
    bool HasProjectFolder() override;
    bool IsModified() override { return FModified; }
    bool ConfirmFileKindForSave() override;
    bool SaveProject(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                     TPXProgressCallback Progress) override;
    bool SaveProjectJSON(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                         TPXProgressCallback Progress) override;
    void MarkModified() override;
    bool AutoSave(uint8_t SaveMode) override;
    bool Archive(const UnicodeString& FileName, TPXProgressCallback Progress) override;
    bool IsUnrestricted() override { return !FRestricted; }
    bool RunImport(void* Source, IPXImporter* Importer) override;
    void ReportLoadError(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftwareVersion,
                         const UnicodeString& FileName) override;
    uint32_t GetFileDataVersion() override { return FFileDataVersion; }
    void SetCallerFlag(bool Flag) override { FCallerFlag = Flag; }
    bool GetCallerFlag() override { return FCallerFlag; }
    void SetOnProjectChange(const TPXProjectChangeHandler& Handler) override;
    void SetRestricted(bool Restricted) override { FRestricted = Restricted; }
    bool IsRestricted() override { return FRestricted; }
    void SetFittingCallback(const TPXFittingHandler& Handler) override;
    TPXFittingHandler GetFittingCallback() override { return FFittingCallback; }

    // ---- backups and sub-projects
    UnicodeString GetBackupFolder(const UnicodeString& FileName);
    int32_t GetBackupCount() const noexcept { return FBackupCount; }
    IPXManagedProject* CreateSubProject();
    uint32_t NextSubProjectID();
    size_t SubProjectCount() const noexcept { return FSubProjects.size(); }
    bool GetMasterConfigsLoaded() const noexcept { return FMasterConfigsLoaded; }
    uint8_t GetSaveMode() const noexcept { return FSaveMode; }
    // The temporary project (between BeginOpenProject and FinishOpenProject or DiscardOpenProject).
    IPXManagedProject* GetTempProject() { return FTemp.get(); }
    // The text of the last failure of an open or a save; empty after a success.
    UnicodeString GetLastError() const { return FLastError; }
    // Why the last open failed, in a few words for a user ("not a project file", "damaged (checksum)",
    // "truncated", "permission denied", "not a regular file", ...); the full text is GetLastError's.
    UnicodeString GetLastOpenReason() const { return FLastOpenReason; }

    // ---- what the manager reaches outside; each may stay unset
    // The hardware database (none: versions 0, nothing to select).
    void SetHWDB(IPXManagerHWDB* HWDB) noexcept { FHWDB = HWDB; }
    // Shows a message (id, formatted text, display options) and answers the button; unset: the log
    // engine shows it.
    using TShowMessage = std::function<int(uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons)>;
    void SetMessageHandler(TShowMessage Show) { FShowMessage = std::move(Show); }
    // The application's hidden mode (unset: the process application object's, 0 without one).
    void SetModeProvider(std::function<uint32_t()> Mode) { FModeProvider = std::move(Mode); }
    // The write time of saved streams (unset: the model's clock).
    void SetWriteTimeSource(std::function<uint32_t()> Clock) { FWriteTime = std::move(Clock); }
    // The current time of device stamps, seconds since 1970 (unset: the clock).
    void SetStampClock(std::function<uint32_t()> Clock) { FStampClock = std::move(Clock); }
    // Told after MarkModified; the GUI's hook.
    void SetOnModified(std::function<void()> Hook) { FOnModified = std::move(Hook); }
    void SetFileOps(const TPXFileOps& Ops) noexcept { FFileOps = Ops; }
    // Asked, with the file's name, before a save replaces an existing file that is not the project's
    // own (the file it was opened from or last saved to): true replaces it. Unset: such a save is
    // refused, so that no file is ever replaced silently.
    void SetReplaceConfirmation(std::function<bool(const UnicodeString& FileName)> Confirm) {
        FConfirmReplace = std::move(Confirm);
    }
    // Where recovery files of projects without a folder go; unset: $XDG_STATE_HOME/vaq/recovery.
    void SetRecoveryFolder(const UnicodeString& Folder) { FRecoveryFolder = Folder; }
    // The recovery file to offer before the project file is opened: of those of the file's name in its
    // backup folder (of any program version, or set aside by an earlier version with a time stamp), the
    // one written last by its header's write time, when that is later than the project file's (a
    // project file whose header cannot be read counts as older); empty when there is none. Links and
    // what is no project file are passed over.
    UnicodeString FindNewerRecoveryFile(const UnicodeString& ProjectFile);
    // The recovery file of a project that was never saved, left by an earlier run in the recovery
    // folder: the one written last; empty when there is none. Those this run wrote are passed over.
    UnicodeString FindUnsavedProjectRecovery();

    // ---- devices: creation, duplication, device files, text lists and base configurations (TPXDeviceOperations and
    // TPXBaseConfigs, which the manager owns, do the work)
    // A new device of the kind in the project (none: the active one); none for a kind that makes none.
    IBaseDevice* NewDevice(int32_t Kind, IPXManagedProject* Project = nullptr, TPXProgressCallback Progress = {});
    // Whether NewDevice can make a device of the kind: a known kind whose base configuration, when it starts from
    // one, the program carries.
    bool CanMakeDevice(int32_t Kind);
    // Whether the program carries the base configuration of the install item.
    bool HasBaseConfig(uint32_t ItemID);
    // A copy of the device in the active project with ids of its own; none when it could not be made.
    IBaseDevice* DuplicateDevice(IBaseDevice* Device);
    // Count clone devices of the draft; false when one could not be made.
    bool AddCloneDevices(IBaseDevice* Draft, uint32_t Count);
    // Whether a device of the active project answers its device query.
    bool QueryDevices();
    // The device with the project's global data as a device file; only consoles have one.
    bool ExportDevice(IBaseDevice* Device, Platform::TStream& Stream);
    bool ExportDevice(IBaseDevice* Device, const UnicodeString& FileName);
    // Reads a device file over the device (ReplaceDevice with a question).
    bool ImportDevice(IBaseDevice* Device, const UnicodeString& FileName);
    // Reads the device file of the stream over the device; the reserved argument is not used.
    bool ReplaceDevice(Platform::TStream& Stream, IBaseDevice* Device, bool Ask, const UnicodeString& Source,
                       int32_t Reserved, bool Uncompressed);
    // The project as the built-in configuration of a wizard device of the mode.
    bool ExportNAConfig(IBaseDevice* Device, const UnicodeString& FileName, uint8_t WizardMode);
    bool ExportNBConfig(IBaseDevice* Device, const UnicodeString& FileName) {
        return ExportNAConfig(Device, FileName, 3);
    }
    // The text lists of the devices' ids (extended: with each id's kind and I/O unit) and channels.
    bool ExportDeviceIDs(const UnicodeString& FileName, bool Extended = false);
    bool ExportChannelList(const UnicodeString& FileName);
    // Copies the device of the id of a carried base configuration (the install item) into the target.
    bool LoadBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress, uint32_t ItemID);
    // The same with the configuration of the wizard mode (1 or 3).
    bool LoadWizardsBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                               int32_t WizardMode);
    // The active project in the form of a base configuration; the flag is not used.
    bool DoSaveBaseConfig(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                          TPXProgressCallback Progress);
    // Where base configurations come from (unset: the application's installer service).
    void SetInstaller(Inst_ns::IVAQInstaller* Installer) noexcept { FInstaller = Installer; }
    // Makes the carrier of TFT view data between devices (unset: one without views).
    using TTFTControlMaker = std::function<std::unique_ptr<ITFTDeviceTransfer>()>;
    void SetTFTControlMaker(TTFTControlMaker Maker) { FTFTControlMaker = std::move(Maker); }

private:
    // The manager's device operations and base configurations reach its projects, lock, messages and save steps.
    friend class TPXDeviceOperations;
    friend class TPXBaseConfigs;

    struct TSaveTarget;
    struct TOpenRead;
    struct TLessPXProject {
        bool operator()(IPXManagedProject* L, IPXManagedProject* R) const;
    };

    void Event(int32_t Code);
    uint32_t GetVAQMode();
    IPXManagedProject* CreateTemp(int32_t FileKind);
    void ActivateTemp();
    void DiscardTemp();
    // Takes the project out of the data objects and frees it, or, at the program's end (KeepAtExit), leaves it to
    // the end of the process.
    void ReleaseProject(std::unique_ptr<IPXManagedProject>& Project, bool KeepAtExit = false);
    void ReportOpenError(int16_t Result, uint32_t FileDataVersion, uint32_t LowestSoftwareVersion,
                         const UnicodeString& ErrorText);
    void CheckUnofficialHWDB(uint32_t NewestVersion);
    void ApplyHWDataSet(int32_t Mode, uint32_t Selected, uint32_t Newest, bool& Result);
    void ReadProjectStream(Platform::TStream& Stream, IPXManagedProject* Project, const char16_t* Tag, uint32_t Flags,
                           const TPXProgressCallback& Progress, TOpenRead& Out);
    bool FinishOpenProjectSteps(IPXManagedProject* Project, int32_t HWUpdateMode, int& NoIDCheckOff);

    bool DoSave(const UnicodeString& FileName, bool AsCopy, bool NewFile, int32_t WizardMode, bool JSON);
    bool PrepareSaveFileName(UnicodeString& FileName, bool AsCopy, bool& NewFile, TSaveTarget& Target);
    // Takes the lock against other programs saving the target; false (the last error tells) when
    // another program held it for the whole wait, or something other than a regular file has the
    // lock file's name. Where no lock can be taken, a warning is logged.
    bool LockSaveTarget(TSaveTarget& Target);
    // False with the reason in the last error when the existing target must not be replaced.
    bool CheckReplaceable(const TSaveTarget& Target);
    static TPXFileIdentity DiskIdentity(const std::filesystem::path& Path);
    bool WriteSaveTarget(const TSaveTarget& Target, const void* Data, size_t Size, UnicodeString& Error);
    // Gives the file about to be replaced a spare name in the backup folder; empty when there is
    // no file or the spare could not be made (shown).
    std::filesystem::path LinkSpareBackup(const TSaveTarget& Target);
    // Shifts the numbered backups up by one and makes the spare the first; a failed step is kept in
    // the rotation error.
    void RotateBackups(const TSaveTarget& Target, const std::filesystem::path& Spare);
    // Flushes the folder's entries to disk after a change in it; the first failure of a save is kept.
    void NoteFolderSync(const std::filesystem::path& Folder);
    // True when every folder of the save was flushed; else false with the reason in the last error.
    bool FolderSyncReported();
    // Deletes the recovery file of the name only when this run wrote it.
    void DeleteOwnRecoveryFile(const UnicodeString& FileName);
    std::filesystem::path RecoveryFolderForUnnamed();

    template <class... A>
    int Show(uint32_t ID, std::u16string_view Buttons, const A&... Args);

    Vaqutil_ns::TVAQSyncObject FLock{nullptr, 0};
    TPXProjectFactory FFactory;
    std::unique_ptr<IPXManagedProject> FActive;
    std::unique_ptr<IPXManagedProject> FTemp;
    // The temporary project holds a completely read tree.
    bool FTempReadOK = false;
    // What an open read takes effect when the project becomes active.
    UnicodeString FPendingFileName;
    uint32_t FPendingFileDataVersion = 0;
    int32_t FPendingFileKind = 20;
    bool FPendingValid = false;

    UnicodeString FProjectFileName;
    // The file on disk as this project was opened from it or last saved to it, so that a save
    // notices when another program has replaced it since; the pending one waits for the open.
    TPXFileIdentity FDiskIdentity;
    TPXFileIdentity FPendingDiskIdentity;
    uint32_t FFileDataVersion = 0;
    uint32_t FWriteDataVersion = 0;
    int32_t FBackupCount = 0;
    bool FModified = false;
    bool FModifiedSinceAutoSave = false;
    // Read without the lock from any thread.
    std::atomic<bool> FOpenInProgress{false};
    std::set<IPXManagedProject*, TLessPXProject> FSubProjects;
    TPXProgressCallback FOpenProgress;
    int32_t FFileKind = 20;
    bool FMasterConfigsLoaded = false;
    bool FCallerFlag = false;
    TPXProjectChangeHandler FOnProjectChange;
    TPXFittingHandler FFittingCallback;
    std::atomic<bool> FProjectActive{false};
    std::atomic<bool> FProjectReady{false};
    bool FRestricted = false;
    UnicodeString FBackupFolder;
    uint8_t FSaveMode = 0;
    Bo_ns::TBlockFilterVersion FFilterVersion;

    // Recovery files this run wrote (absolute paths); only these are deleted automatically.
    std::set<std::string> FOwnRecoveryFiles;
    UnicodeString FRecoveryFolder;
    UnicodeString FLastError;
    UnicodeString FLastOpenReason;
    // The first folder of this save that could not be flushed to disk, as the message tells it.
    UnicodeString FFolderSyncError;
    // Why the numbered backups of this save did not turn over, as the message tells it.
    UnicodeString FRotationError;
    std::function<bool(const UnicodeString&)> FConfirmReplace;

    IPXManagerHWDB* FHWDB = nullptr;
    TShowMessage FShowMessage;
    std::function<uint32_t()> FModeProvider;
    std::function<uint32_t()> FWriteTime;
    std::function<uint32_t()> FStampClock;
    std::function<void()> FOnModified;
    TPXFileOps FFileOps;

    // ---- devices
    // The carrier of TFT view data between devices (the maker's, else one without views).
    std::unique_ptr<ITFTDeviceTransfer> MakeTFTControl();
    // Shows a message box of its own text (no registered message).
    void ShowPlain(const UnicodeString& Text);
    // Shows that the data fix corrected the project, with the corrections it answered below the text.
    void ShowCorrections(const std::vector<UnicodeString>& Lines);
    Inst_ns::IVAQInstaller* FInstaller = nullptr;
    TTFTControlMaker FTFTControlMaker;
    std::unique_ptr<TPXDeviceOperations> FDevices;
    std::unique_ptr<TPXBaseConfigs> FBaseConfigs;
};

// The process's maker of carriers of TFT view data, used by managers without a maker of their own (the program
// sets it while it runs; unset: a carrier without views).
using TTFTTransferMaker = std::unique_ptr<ITFTDeviceTransfer> (*)();
void SetTFTTransferMaker(TTFTTransferMaker Maker) noexcept;
TTFTTransferMaker GetTFTTransferMaker() noexcept;

} // namespace Pxd_ns
