// The project manager's interface IPXProjectManager, its handler records, IPXManagedProject: what the manager needs of
// a project root (the root's owner implements it; tests use doubles), and IPXAppProjectManager: what the application
// object needs of the manager.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class TStream;
}

namespace Bo_ns {
class IBlockObject;
class TBlockFilterVersion;
class TUID;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXProjectManager;
class IPXObject;

// Progress of a read or write: (sender filter, total, done). Empty: none.
using TPXProgressCallback = std::function<void(Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Done)>;

// A method pointer: a function and the object it is called for. Two handlers are the same when both
// parts are; an empty function means no handler.
template <class... A>
struct TPXMethod {
    void (*Code)(void* Object, A... Args) = nullptr;
    void* Object = nullptr;

    explicit operator bool() const noexcept { return Code != nullptr; }
    void operator()(A... Args) const {
        if (Code != nullptr)
            Code(Object, Args...);
    }
    friend bool operator==(const TPXMethod& L, const TPXMethod& R) noexcept {
        return L.Code == R.Code && L.Object == R.Object;
    }
};

// The project-change handler: (sender = the manager, event code).
using TPXProjectChangeHandler = TPXMethod<IPXProjectManager*, int32_t>;
// The hardware-fitting handler: (device or null, code, value).
using TPXFittingHandler = TPXMethod<IPXObject*, int32_t, int32_t>;

// Events of the project-change handler.
enum : int32_t {
    pceActiveReleasing = 1,
    pceActiveReleased = 2,
    pceActivating = 3,
    pceActivated = 4,
    pceFinishBegins = 5,
    pceFinishEnded = 6,
    pceHandlerInstalled = 7,
    pceReadBegins = 8,
    pceReadEnded = 9,
    pceHandlerReplaced = 10,
};

// Block ids of project roots.
inline constexpr uint32_t BID_Project = 2;
inline constexpr uint32_t BID_Project_Temp = 3;
inline constexpr uint32_t BID_SubProject_First = 255;

// The stages of the after-load procedures as the manager runs them.
inline constexpr uint32_t LoadStageFixing = 1;
inline constexpr uint32_t LoadStageFinalize = 2;

// What the manager needs of a project root. The manager owns the projects it makes through its
// project factory and deletes them through this interface.
class IPXManagedProject {
public:
    virtual ~IPXManagedProject() = default;

    virtual IPXProject* AsProject() = 0;
    // The root's block object (id, I/O parameter, streaming).
    virtual Bo_ns::IBlockObject* AsBO() = 0;
    // The item register's id checks off (true) or on again (false).
    virtual void SetNoIDCheck(bool Off) = 0;
    // The project's label (the name of a new project's file).
    virtual UnicodeString GetLabel() = 0;
    // The load-state word: 1 while the project is brought up to date after loading, 2 while it is
    // saved, 0 otherwise.
    virtual void SetLoadState(uint16_t State) = 0;
    virtual uint16_t GetLoadState() = 0;
    virtual void SetFileDataVersion(uint32_t Version) = 0;
    // The project's stream purpose (2 while it is saved as a project); nothing by default.
    virtual void SetStreamPurpose(uint16_t Purpose) {}
    virtual uint16_t GetStreamPurpose() { return 0; }
    // Empties the undo history.
    virtual void EmptyUndoHistory() = 0;
    // The set-up of a new project (its global data's administration record).
    virtual void SetUpNewProject() {}
    // The preparation before every save; nothing by default.
    virtual void PrepareSave() {}
    // The recorded hardware-database change (0: none) and its clearing.
    virtual uint32_t GetHWDBChange() = 0;
    virtual void ClearHWDBChange() = 0;

    // ---- bringing a read project up to date
    // Registers the project's own after-load procedure (key 0x80000000).
    virtual void AddOwnAfterLoadProc() = 0;
    virtual void ReInitAfterLoad() = 0;
    // Runs the after-load procedures of the stage (1 fixing, 2 finalizing).
    virtual void RunAfterLoadProcs(uint32_t Stage) = 0;
    virtual void UpdateHWFitting() = 0;
    virtual bool ValidData() = 0;
    // The number of result infos of the project's extra data.
    virtual size_t CountResultInfos() = 0;
    // Runs the data fix; answers what it corrected, one line each ("<property>: <what was done>").
    virtual std::vector<UnicodeString> FixData() = 0;
    // The property "DeclinedHWInfoVersion" of the project's hardware-database record (default 1);
    // the setter answers whether it changed.
    virtual uint32_t GetDeclinedHWInfoVersion() = 0;
    virtual bool SetDeclinedHWInfoVersion(uint32_t Version) = 0;

    // ---- devices and files
    // Hands the fitting handler to every device.
    virtual void SetDevicesFittingHandler(const TPXFittingHandler& Handler) {}
    // Stamps "LastChange" of the devices the current undo step changed (all when it holds the
    // project itself); answers the names of the stamped devices.
    virtual std::vector<UnicodeString> StampChangedDevices(uint32_t Now) { return {}; }
    // The property "WithContent" of the resource-file manager.
    virtual void SetFilesWithContent(bool On) {}
    virtual bool GetFilesWithContent() { return false; }
};

// Makes a project root with the block id for the manager.
using TPXProjectFactory = std::function<std::unique_ptr<IPXManagedProject>(uint32_t ID, IPXProjectManager* Manager)>;

// The hardware database as the manager sees it: its selected and newest data-set versions.
class IPXManagerHWDB {
public:
    virtual uint32_t GetSelectedVersion() = 0;
    virtual uint32_t GetNewestVersion() = 0;
    // Selects the data set; true when the selection changed.
    virtual bool SelectVersion(uint32_t Version) = 0;

protected:
    ~IPXManagerHWDB() = default;
};

// Imports into the project (TFT views of another device): Check gives a code (0 fine) and a count.
class IPXImporter {
public:
    virtual int32_t Check(void* Source, int32_t& Count) = 0;
    // 0: success.
    virtual int32_t Import(void* Source, IPXManagedProject* Project) = 0;

protected:
    ~IPXImporter() = default;
};

// The one project manager of the process. Device files and base configurations are not part of it yet.
class IPXProjectManager {
public:
    virtual ~IPXProjectManager() = default;

    virtual IPXManagedProject* GetActiveProject() = 0;
    virtual bool IsProjectActive() = 0;
    virtual bool IsProjectReady() = 0;
    virtual bool IsOpenInProgress() = 0;
    virtual bool BeginOpenProject(const UnicodeString& FileName, TPXProgressCallback Progress) = 0;
    virtual IPXManagedProject* OpenSubProject(Platform::TStream* Stream, TPXProgressCallback Progress) = 0;
    virtual void DiscardOpenSubProject(IPXManagedProject*& Project) = 0;
    virtual void DiscardOpenProject() = 0;
    virtual void DeleteRecoveryFile(const UnicodeString& FileName) = 0;
    virtual const Bo_ns::TBlockFilterVersion& GetFilterVersion() = 0;
    virtual UnicodeString GetProjectFileName() = 0;
    virtual void SetProjectFileName(const UnicodeString& FileName) = 0;
    virtual UnicodeString GetRecoverFileName(const UnicodeString& FileName) = 0;
    virtual void LoadMasterConfigs() = 0;
    virtual bool NewProject(int32_t WizardKind) = 0;
    virtual bool FinishOpenProject(int32_t HWUpdateMode) = 0;
    virtual void CloseProjects() = 0;
    virtual void SetWriteDataVersion(uint32_t Version) = 0;
    virtual uint32_t GetWriteDataVersion() = 0;
    virtual int32_t GetProjectFileKind() = 0;
    virtual void SetBackupCount(uint32_t Count) = 0;
    virtual void SetBackupFolder(const UnicodeString& Folder) = 0;
    virtual bool HasProjectFolder() = 0;
    virtual bool IsModified() = 0;
    virtual bool ConfirmFileKindForSave() = 0;
    virtual bool SaveProject(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                             TPXProgressCallback Progress) = 0;
    virtual bool SaveProjectJSON(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                                 TPXProgressCallback Progress) = 0;
    virtual void MarkModified() = 0;
    virtual bool AutoSave(uint8_t SaveMode) = 0;
    virtual bool Archive(const UnicodeString& FileName, TPXProgressCallback Progress) = 0;
    virtual bool IsUnrestricted() = 0;
    virtual bool RunImport(void* Source, IPXImporter* Importer) = 0;
    virtual uint32_t GetFileDataVersion() = 0;
    virtual void SetCallerFlag(bool Flag) = 0;
    virtual bool GetCallerFlag() = 0;
    virtual void SetOnProjectChange(const TPXProjectChangeHandler& Handler) = 0;
    virtual void SetRestricted(bool Restricted) = 0;
    virtual bool IsRestricted() = 0;
    // The manager's hardware-fitting provider face.
    virtual void SetFittingCallback(const TPXFittingHandler& Handler) = 0;
    virtual TPXFittingHandler GetFittingCallback() = 0;
    // ---- a refused read of another data file of the project (TFT views): its message, as for a project file
    virtual void ReportLoadError(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftwareVersion,
                                 const UnicodeString& FileName) {}
};

// What the application object needs of the project manager.
class IPXAppProjectManager {
public:
    virtual ~IPXAppProjectManager() = default;
    virtual void LoadMasterConfigs() = 0;
    virtual void SetWriteDataVersion(uint32_t version) = 0;
    virtual bool HasActiveProject() = 0;
    // The object at the id path in the active project's tree; null when it holds none.
    virtual Bo_ns::IBlockObject* FindActiveObjectByUID(Bo_ns::TUID* uid) = 0;
    // The active project; null when there is none.
    virtual IPXManagedProject* GetActiveProject() { return nullptr; }
};

} // namespace Pxd_ns
