// The project manager: the set of projects, new projects, opening, saving and the change events.
#include "VAQPXData/Project/PXProjectManager.h"

#include "VAQPXData/Project/PXProjectManagerImpl.h"

#include "VAQPXData/Project/BaseConfig.h"
#include "VAQPXData/Project/DeviceOperations.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Processes.h"
#include "Shared/Services/VAQApp.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>

namespace Pxd_ns {

using namespace Bo_ns;
namespace fs = std::filesystem;

namespace {

// Kinds of project files the manager reads.
const char16_t* const CRCErrorText = u"Could not open project because of CRC error!";

// A few words on why a read project could not be taken.
UnicodeString OpenReadReason(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftwareVersion) {
    switch (Result) {
    case bfrCRCFailed:
        return u"damaged (checksum)";
    case bfrWrongFileID:
        return u"not a project file";
    case bfrFileTooOld:
        return Platform::Format(u"data version %s is too old for this program", PXVersionText(FileVersion));
    case bfrSoftwareTooOld:
        return Platform::Format(u"it needs program version %s or newer", PXVersionText(LowestSoftwareVersion));
    default:
        // The reader's own text (codes, block details) goes to the log; the user gets the words.
        return u"damaged (unreadable content)";
    }
}

// Restores a value when the scope ends.
template <class T>
class TRestore {
public:
    TRestore(T& Place, T Value) : FPlace(Place), FOld(Place) { Place = Value; }
    ~TRestore() { FPlace = FOld; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FPlace;
    T FOld;
};

} // namespace

UnicodeString PXVersionText(uint32_t Version) {
    return Platform::Format(u"%d.%d.%d.%d", int32_t(Version >> 24), int32_t((Version >> 16) & 0xFF),
                            int32_t((Version >> 8) & 0xFF), int32_t(Version & 0xFF));
}

bool TPXProjectManager::TLessPXProject::operator()(IPXManagedProject* L, IPXManagedProject* R) const {
    return L->AsBO()->GetID() < R->AsBO()->GetID();
}

TPXProjectManager::TPXProjectManager(TPXProjectFactory Factory, bool StartUp)
    : FFactory(std::move(Factory)),
      FDevices(std::make_unique<TPXDeviceOperations>(*this)),
      FBaseConfigs(std::make_unique<TPXBaseConfigs>(*this)) {
    RegisterProjectManagerMessages();
    FFilterVersion = TBlockFilterVersion(0, 0x09016400, 0x09640000, 0x08020400);
    if (StartUp) {
        LoadMasterConfigs();
        NewProject(0);
    }
}

void TPXProjectManager::LoadMasterConfigs() {
    if (FMasterConfigsLoaded)
        return;
    Dspfunctions_ns::TDSPFunctionsInfo::ReadIniFile();
    FMasterConfigsLoaded = true;
}

namespace {

// The projects that a program's end leaves to the end of the process: held here, so they stay reachable.
std::vector<std::unique_ptr<IPXManagedProject>>& ProjectsKeptAtExit() {
    static auto* Kept = new std::vector<std::unique_ptr<IPXManagedProject>>();
    return *Kept;
}

// The manager goes with the program's stopped application and the process ends with the program's run: freeing
// the projects object by object would only delay the end (see Platform::ProcessEndsWithRun).
bool KeepProjectsAtExit() {
    if (!Platform::ProcessEndsWithRun())
        return false;
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr && App->IsStopped();
}

} // namespace

TPXProjectManager::~TPXProjectManager() {
    try {
        DeleteOwnRecoveryFile(FProjectFileName);
    } catch (...) {
    }
    for (IPXManagedProject* Sub : FSubProjects)
        delete Sub;
    FSubProjects.clear();
    const bool Keep = KeepProjectsAtExit();
    ReleaseProject(FTemp, Keep);
    ReleaseProject(FActive, Keep);
}

uint32_t TPXProjectManager::GetVAQMode() {
    if (FModeProvider)
        return FModeProvider();
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr ? App->GetVAQMode() : 0;
}

void TPXProjectManager::Event(int32_t Code) {
    switch (Code) {
    case pceActiveReleasing:
        FProjectActive = false;
        break;
    case pceActivated:
        FProjectActive = true;
        break;
    case pceFinishBegins:
        FProjectReady = false;
        break;
    case pceFinishEnded:
        FProjectReady = true;
        break;
    default:
        break;
    }
    if (FOnProjectChange)
        FOnProjectChange(this, Code);
}

void TPXProjectManager::SetOnProjectChange(const TPXProjectChangeHandler& Handler) {
    if (Handler == FOnProjectChange)
        return;
    if (FOnProjectChange)
        FOnProjectChange(this, pceHandlerReplaced);
    FOnProjectChange = Handler;
    if (FOnProjectChange)
        FOnProjectChange(this, pceHandlerInstalled);
}

void TPXProjectManager::SetFittingCallback(const TPXFittingHandler& Handler) {
    if (Handler == FFittingCallback)
        return;
    if (FFittingCallback)
        FFittingCallback(nullptr, 2, -1);
    FFittingCallback = Handler;
    if (FFittingCallback)
        FFittingCallback(nullptr, 1, -1);
}

void TPXProjectManager::SetWriteDataVersion(uint32_t Version) {
    FWriteDataVersion = Version;
    FFileDataVersion = Version;
    FFilterVersion.CurrentFileVersion.SetValue(Version);
}

IPXManagedProject* TPXProjectManager::GetActiveProject() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::GetActiveProject");
    return FActive.get();
}

UnicodeString TPXProjectManager::GetProjectFileName() {
    if (HasProjectFolder())
        return FProjectFileName;
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::GetProjectFileName");
    return FActive ? FActive->GetLabel() : FProjectFileName;
}

bool TPXProjectManager::HasProjectFolder() {
    return fs::path(FProjectFileName.ToUtf8()).has_parent_path();
}

bool TPXProjectManager::HasActiveProject() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::HasActiveProject");
    return FActive != nullptr;
}

IBlockObject* TPXProjectManager::FindActiveObjectByUID(TUID* UID) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::FindActiveObjectByUID");
    return FActive && UID != nullptr ? FActive->AsBO()->GetByUID(UID) : nullptr;
}

namespace {

// The manager's view of the process's hardware database, through the model's port to it; without
// a port there is no data set to select.
class TProcessHWDB final : public IPXManagerHWDB {
public:
    uint32_t GetSelectedVersion() override {
        IPXHWDBPort* Port = GetHWDBPort();
        return Port != nullptr ? Port->GetSelectedVersion() : 0;
    }
    uint32_t GetNewestVersion() override {
        IPXHWDBPort* Port = GetHWDBPort();
        return Port != nullptr ? Port->GetNewestVersion() : 0;
    }
    bool SelectVersion(uint32_t Version) override {
        IPXHWDBPort* Port = GetHWDBPort();
        return Port != nullptr && Port->SelectVersion(Version);
    }
};

} // namespace

IPXManagerHWDB* GetProcessManagerHWDB() {
    static TProcessHWDB HWDB;
    return &HWDB;
}

// ---------------------------------------------------------------------------------------------
// The set of projects

void TPXProjectManager::ReleaseProject(std::unique_ptr<IPXManagedProject>& Project, bool KeepAtExit) {
    if (!Project)
        return;
    if (IVAQDataObjects* Objects = GetVAQDataObjects(); Objects != nullptr)
        Objects->RegisterRoot(Project->AsBO(), false);
    if (KeepAtExit)
        ProjectsKeptAtExit().push_back(std::move(Project));
    else
        Project.reset();
}

IPXManagedProject* TPXProjectManager::CreateTemp(int32_t FileKind) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::CreateTemp");
    ReleaseProject(FTemp);
    FTempReadOK = false;
    uint32_t ID = BID_Project_Temp;
    if (FileKind != 17 && FileKind != 20) {
        if (FActive)
            FActive->AsBO()->SetID(BID_Project_Temp, sidQuiet);
        ID = BID_Project;
    }
    FTemp = FFactory(ID, this);
    if (!FTemp)
        throw Platform::Exception(u"The project could not be created");
    if (IVAQDataObjects* Objects = GetVAQDataObjects(); Objects != nullptr)
        Objects->RegisterRoot(FTemp->AsBO(), true);
    return FTemp.get();
}

void TPXProjectManager::DiscardTemp() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::DiscardTemp");
    ReleaseProject(FTemp);
    FTempReadOK = false;
    FPendingValid = false;
    if (FActive)
        FActive->AsBO()->SetID(BID_Project, sidQuiet);
}

void TPXProjectManager::ActivateTemp() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::ActivateTemp");
    if (!FTemp)
        return;
    Event(pceActiveReleasing);
    if (FActive) {
        FActive->EmptyUndoHistory();
        ReleaseProject(FActive);
    }
    Event(pceActiveReleased);
    Event(pceActivating);
    FActive = std::move(FTemp);
    FTempReadOK = false;
    FActive->AsBO()->SetID(BID_Project, sidQuiet);
    if (IVAQDataObjects* Objects = GetVAQDataObjects(); Objects != nullptr)
        Objects->RegisterRoot(FActive->AsBO(), true);
    // What the read found takes effect now, not when the read ended: a failed open changes nothing.
    if (FPendingValid) {
        FProjectFileName = FPendingFileName;
        FDiskIdentity = FPendingDiskIdentity;
        FFileDataVersion = FPendingFileDataVersion;
        FFileKind = FPendingFileKind;
        FPendingValid = false;
    }
    // The flags are the new project's, not those of the one it replaces.
    FModified = false;
    FModifiedSinceAutoSave = false;
    Event(pceActivated);
}

bool TPXProjectManager::NewProject(int32_t WizardKind) {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXProjectManager::NewProject");
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::NewProject");
    if (WizardKind == 108) {
        VAQLog(
            LogWarning,
            u"TPXProjectManager::NewProject - wizard kind %d needs a device of its kind, which cannot be created yet",
            WizardKind);
        return false;
    }
    if (FActive)
        FActive->EmptyUndoHistory();
    std::unique_ptr<IPXManagedProject> Project = FFactory(BID_Project_Temp, this);
    if (!Project)
        return false;
    Prof.AddMark(u"NewProject = new TPXProject(NULL, BID_Project_Temp, this)");
    Event(pceFinishBegins);
    Event(pceActiveReleasing);
    ReleaseProject(FActive);
    Event(pceActiveReleased);
    Event(pceActivating);
    FActive = std::move(Project);
    FActive->AsBO()->SetID(BID_Project, sidQuiet);
    if (IVAQDataObjects* Objects = GetVAQDataObjects(); Objects != nullptr)
        Objects->RegisterRoot(FActive->AsBO(), true);
    FActive->SetUpNewProject();
    // The label names the file of a new project; it must not reach outside the folder it is saved in.
    FProjectFileName = SafeProjectFileName(FActive->GetLabel());
    FDiskIdentity = {};
    FFileDataVersion = FFilterVersion.CurrentFileVersion.GetValue();
    if (WizardKind == 0)
        FFileKind = 20;
    if (WizardKind == 13) {
        // No device kind 13 exists: the project stays without devices.
        NewDevice(13);
        FFileKind = 16;
    }
    bool Made = true;
    if (WizardKind == 107) {
        // The wizard console of mode 1; without its base configuration the project stays empty and says so.
        Made = NewDevice(107) != nullptr;
        if (!Made)
            VAQLog(LogWarning, u"TPXProjectManager::NewProject - the wizard console of kind 107 could not be made");
        FFileKind = 22;
    }
    FModified = false;
    FModifiedSinceAutoSave = false;
    Event(pceActivated);
    Event(pceFinishEnded);
    CheckUnofficialHWDB(FHWDB != nullptr ? FHWDB->GetNewestVersion() : 0);
    return Made;
}

void TPXProjectManager::CloseProjects() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::CloseProjects");
    if (FOpenInProgress) {
        VAQLog(LogWarning, u"TPXProjectManager::CloseProjects - a project is being opened; nothing is closed");
        return;
    }
    Event(pceActiveReleasing);
    ReleaseProject(FActive);
    ReleaseProject(FTemp);
    FTempReadOK = false;
    FPendingValid = false;
    Event(pceActiveReleased);
}

void TPXProjectManager::CheckUnofficialHWDB(uint32_t NewestVersion) {
    if ((NewestVersion & 0xFFFF) != 0xFFFF)
        return;
    if (GetVAQMode() > 0) {
        Show(0x21020034, u"T3O");
    } else {
        FRestricted = true;
        Show(0x21020035, u"T3O");
    }
}

// ---------------------------------------------------------------------------------------------
// Opening

void TPXProjectManager::ReadProjectStream(Platform::TStream& Stream, IPXManagedProject* Project, const char16_t* Tag,
                                          uint32_t Flags, const TPXProgressCallback& Progress, TOpenRead& Out) {
    TBigBinStreamHeader Header;
    if (Stream.Size() < BigBinStreamHeaderSize || !ReadStreamHeader(Header, &Stream, false)) {
        Out.Result = bfrCRCFailed;
        Out.ErrorText = CRCErrorText;
        return;
    }
    // The stored tree is read into a root with the id of the project that receives it. The trailer
    // is checked once, by the filter before it reads anything: the new id mends the trailer by the
    // arithmetic of the CRC, so a trailer that did not match the stream still does not match.
    if (const uint32_t RootID = Project->AsBO()->GetID(); Header.RootID != RootID)
        SetStoredRootID(Stream, Header, RootID);
    TBinaryFilter32 Filter(&Stream, Flags | bffCRC, &FFilterVersion);
    if (Progress) {
        Filter.SetProgressCallback(Progress, 100);
        Filter.SetProgressDisplay(true);
    }
    try {
        Out.Result = Filter.Read(Tag, Project->AsBO(), false);
    } catch (...) {
        Out.Result = bfrFirstError;
        Out.ErrorText = Platform::ExceptionText(std::current_exception());
    }
    if (Out.Result == bfrCRCFailed) {
        // The stream was not read: no versions, the text of a damaged file.
        VAQLog(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR, u"BF-BigBin::ReadStreamHeader -> CRC failed!");
        Out.ErrorText = CRCErrorText;
        return;
    }
    const TBlockFilterVersion* Read = Filter.GetVersion();
    Out.FileVersion = Read->FileVersionRead.GetValue();
    Out.LowestSoftwareVersion = Read->LowestSoftwareVersionRead.GetValue();
    Out.VersionText = Platform::Format(u"FileVersion %s, LowestSoftwareVersion %s", PXVersionText(Out.FileVersion),
                                       PXVersionText(Out.LowestSoftwareVersion));
    if (Out.Result >= bfrFirstError && Out.ErrorText.empty()) {
        if (TBlockMsg* Worst = Filter.GetWorstMessage(); Worst != nullptr)
            Out.ErrorText = Worst->GetMessageText();
        if (Out.ErrorText.empty())
            Filter.GetMessagesText(Out.ErrorText);
    }
}

bool TPXProjectManager::BeginOpenProject(const UnicodeString& FileName, TPXProgressCallback Progress) {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXProjectManager::BeginOpenProject");
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::BeginOpenProject");
    FLastOpenReason.clear();
    std::error_code Ec;
    if (!fs::exists(fs::path(FileName.ToUtf8()), Ec)) {
        // A link that leads round in a circle, or a folder on the way that may not be entered, is
        // something else than a missing file.
        if (Ec && Ec.value() != ENOENT && Ec.value() != ENOTDIR) {
            FLastOpenReason = OpenErrorReason(Ec.value());
            FLastError = Platform::Format(u"Cannot open file \"%s\": %s", FileName, FLastOpenReason);
            VAQLog(LogWarning, u"Failed to open file: %s - %s", FileName, FLastOpenReason);
            return false;
        }
        VAQLog(LogWarning, u"Failed to open file: %s - Files does not exist!", FileName);
        FLastError = u"The file does not exist";
        FLastOpenReason = u"no such file";
        return false;
    }
    if (FOpenInProgress) {
        VAQLog(LogWarning, u"Failed to open file: %s - File open already in progress!", FileName);
        FLastError = u"File open already in progress";
        return false;
    }
    Event(pceReadBegins);
    VAQLog(LogInfo, u"Start open file file: %s", FileName);
    FOpenInProgress = true;
    FOpenProgress = Progress;
    FPendingValid = false;
    FLastError.clear();

    TOpenRead Read;
    int32_t Kind = 0;
    try {
        TVAQMemoryStream Stream(0x10000);
        UnicodeString LoadError;
        struct stat Opened {};
        bool NoProject = false;
        if (!LoadProjectFile(FileName, Stream, LoadError, &Opened, &FLastOpenReason, &NoProject)) {
            // A file that is no complete project is told as a damaged one, as a failing trailer is.
            Read.Result = NoProject ? bfrCRCFailed : bfrFirstError;
            Read.ErrorText = NoProject ? UnicodeString(CRCErrorText) : LoadError;
            if (NoProject)
                VAQLog(LogWarning, u"%s", LoadError);
        } else {
            std::error_code AbsEc;
            const fs::path Absolute = fs::absolute(fs::path(FileName.ToUtf8()), AbsEc);
            FPendingDiskIdentity = FileIdentityOf(AbsEc ? fs::path(FileName.ToUtf8()) : Absolute, Opened);
            const fs::path Backups(GetBackupFolder(UnicodeString::FromUtf8(FPendingDiskIdentity.Path)).ToUtf8());
            RemoveStaleSaveFiles(fs::path(FPendingDiskIdentity.Path), Backups);
            // A version that an ended save left as a spare waits for the next save's turn-over: the
            // backup count here may not be the one the user keeps (at the program's start it is 0).
            FinishUnfinishedRotations(fs::path(FPendingDiskIdentity.Path),
                                      fs::path(FPendingDiskIdentity.Path).filename().string(), Backups, 0, FFileOps);
            Prof.AddMark(u"stream.get()->LoadFromFile(FileName)");
            Kind = Vaqutil_ns::GetFileKindOfStream(Stream);
            IPXManagedProject* Temp = CreateTemp(Kind);
            const uint32_t Flags = 0x42 | (GetVAQMode() > 0 ? 0x20000u : 0u);
            Temp->SetNoIDCheck(true);
            FPendingFileKind = Kind;
            if (IsProjectKind(Kind)) {
                ReadProjectStream(Stream, Temp, Vaqutil_ns::Vaqfiletypes[Kind], Flags, Progress, Read);
                if (Kind == 17)
                    FPendingFileKind = 20;
            } else {
                Read.Result = bfrCRCFailed;
                Read.ErrorText = CRCErrorText;
            }
        }
    } catch (...) {
        Read.Result = bfrFirstError;
        Read.ErrorText = Platform::ExceptionText(std::current_exception());
    }
    bool Success = true;
    if (Read.Result >= bfrFirstError) {
        VAQLog(LogError, u"%s", Read.VersionText);
        ReportOpenError(Read.Result, Read.FileVersion, Read.LowestSoftwareVersion, Read.ErrorText);
        VAQLog(LogWarning, u"Failed to open file: %s IOError: %s", FileName, Read.ErrorText);
        FLastError = Read.ErrorText;
        if (FLastOpenReason.empty())
            FLastOpenReason = OpenReadReason(Read.Result, Read.FileVersion, Read.LowestSoftwareVersion);
        Success = false;
    }
    // Name, kind and data version wait for the project to become active. The name is made absolute, so
    // that a project named relative to the working folder (on the command line) keeps its folder: its
    // saves and recovery files go beside it.
    std::error_code NameEc;
    const fs::path AbsoluteName = fs::absolute(fs::path(FileName.ToUtf8()), NameEc);
    FPendingFileName =
        FileNameWithKindExtension(NameEc ? FileName : UnicodeString::FromUtf8(AbsoluteName.string()), FPendingFileKind);
    FPendingFileDataVersion = Read.FileVersion;
    FPendingValid = Success;
    FTempReadOK = Success && FTemp != nullptr;
    Event(pceReadEnded);
    return Success;
}

void TPXProjectManager::ReportOpenError(int16_t Result, uint32_t FileDataVersion, uint32_t LowestSoftwareVersion,
                                        const UnicodeString& ErrorText) {
    switch (Result) {
    case bfrWrongFileID:
        Show(0xa102000c, u"");
        break;
    case bfrFileTooOld:
        Show(0xa1020005, u"", PXVersionText(FileDataVersion));
        break;
    case bfrSoftwareTooOld:
        Show(0xa1020007, u"", PXVersionText(LowestSoftwareVersion));
        break;
    case bfrOtherPreview:
        Show(0xa102004f, u"", PXVersionText(FileDataVersion));
        break;
    default:
        Show(0xa1020006, u"", ErrorText);
        break;
    }
}

void TPXProjectManager::ReportLoadError(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftwareVersion,
                                        const UnicodeString& FileName) {
    ReportOpenError(Result, FileVersion, LowestSoftwareVersion, FileName);
}

void TPXProjectManager::DiscardOpenProject() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::DiscardOpenProject");
    DiscardTemp();
    FOpenInProgress = false;
    FOpenProgress = nullptr;
}

void TPXProjectManager::ApplyHWDataSet(int32_t Mode, uint32_t Selected, uint32_t Newest, bool& Result) {
    IPXManagedProject* Project = FActive.get();
    if (FHWDB == nullptr || !(Selected < Newest) || !(Project->GetDeclinedHWInfoVersion() < Newest))
        return;
    bool Apply = true;
    if (Mode >= 1)
        Apply = Show(0x61020014, u"YN") == 6;
    if (!Apply) {
        Result |= Project->SetDeclinedHWInfoVersion(Newest);
        return;
    }
    Result |= FHWDB->SelectVersion(Newest);
    if (FHWDB->GetSelectedVersion() == Newest) {
        if (Mode >= 2)
            Show(0x81020015, u"");
        Project->SetDeclinedHWInfoVersion(0);
    } else {
        FHWDB->SelectVersion(Selected);
        if (Mode >= 2)
            Show(0xa1020016, u"");
    }
}

bool TPXProjectManager::FinishOpenProjectSteps(IPXManagedProject* Project, int32_t HWUpdateMode, int& NoIDCheckOff) {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXProjectManager::FinishOpenProject");
    bool Result = false;
    Event(pceFinishBegins);
    ActivateTemp();
    Prof.AddMark(u"ActivateTemp()");
    Project->SetFileDataVersion(FFileDataVersion);
    const uint32_t Program = FFilterVersion.CurrentFileVersion.GetValue();
    if ((Program & ~FileVersionIgnoredBit) < (FFileDataVersion & ~FileVersionIgnoredBit))
        Show(0x21020004, u"", PXVersionText(FFileDataVersion), PXVersionText(Program));
    const uint32_t Selected = FHWDB != nullptr ? FHWDB->GetSelectedVersion() : 0;
    const uint32_t Newest = FHWDB != nullptr ? FHWDB->GetNewestVersion() : 0;
    Project->AddOwnAfterLoadProc();

    Vaqinfo_ns::TOPMRunable Task;
    Task.Start(u"Performing data validation and correction", 4);
    Project->SetLoadState(1);
    if (IPXModelPasses* Passes = GetModelPasses(); Passes != nullptr)
        Passes->ResolveReferences(u"Project", Project->AsBO());
    Prof.AddMark(u"RefEnabler.Write(L\"Project\", &Project->AsPXO().AsBO())");
    Project->ReInitAfterLoad();
    Prof.AddMark(u"Project->ReInitAfterLoad()");
    Task.StepText(1, u"Enabled object referencing system");
    Project->RunAfterLoadProcs(LoadStageFixing);
    Prof.AddMark(u"Project->RunAfterLoadProcs(plsFixing)");
    Task.StepText(1, u"Config version dependent updates");
    Project->UpdateHWFitting();
    Prof.AddMark(u"Project->UpdateHWFitting()");
    Project->SetNoIDCheck(false);
    NoIDCheckOff = 0;
    Prof.AddMark(u"Project->AsIR().SetNoIDCheck(false)");
    Task.StepText(1, u"Run referencing system check");
    const bool CheckSuccess = Project->ValidData();
    Prof.AddMark(u"CheckSuccess = Project->AsPXO().ValidData()");
    Project->RunAfterLoadProcs(LoadStageFinalize);
    Prof.AddMark(u"Project->RunAfterLoadProcs(plsFinalize)");
    bool Corrected = false;
    std::vector<UnicodeString> Corrections;
    if (!CheckSuccess) {
        const size_t Before = Project->CountResultInfos();
        Corrections = Project->FixData();
        Prof.AddMark(u"Project->AsPXO().FixData(&Project->GetExtraData().GetResultInfos())");
        Task.StepText(1, u"Run referencing system fixes");
        Corrected = Project->CountResultInfos() != Before;
    }
    Project->SetLoadState(0);
    Task.Finish(true);

    ApplyHWDataSet(HWUpdateMode, Selected, Newest, Result);
    if (FFittingCallback)
        Project->SetDevicesFittingHandler(FFittingCallback);
    VAQLog(LogInfo, u"Finished open file file: %s", FProjectFileName);
    CheckUnofficialHWDB(Newest);
    // A project the load corrected, or one of an older data version, differs from its file.
    if (Corrected || (FFileDataVersion & ~FileVersionIgnoredBit) < (FWriteDataVersion & ~FileVersionIgnoredBit)) {
        FModified = true;
        FModifiedSinceAutoSave = true;
    }
    FOpenInProgress = false;
    FOpenProgress = nullptr;
    Event(pceFinishEnded);
    if (Corrected)
        ShowCorrections(Corrections);
    return Result;
}

bool TPXProjectManager::FinishOpenProject(int32_t HWUpdateMode) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::FinishOpenProject");
    if (!FTemp || !FTempReadOK) {
        VAQLog(LogWarning, u"TPXProjectManager::FinishOpenProject - no project was read; nothing is activated");
        return false;
    }
    IPXManagedProject* Project = FTemp.get();
    int NoIDCheckOff = 1;
    try {
        return FinishOpenProjectSteps(Project, HWUpdateMode, NoIDCheckOff);
    } catch (...) {
        // Whatever step failed, the manager leaves the open behind it so that later opens work.
        const UnicodeString Text = Platform::ExceptionText(std::current_exception());
        if (FActive.get() == Project) {
            if (NoIDCheckOff != 0)
                Project->SetNoIDCheck(false);
            Project->SetLoadState(0);
        }
        FOpenInProgress = false;
        FOpenProgress = nullptr;
        Event(pceFinishEnded);
        VAQLog(LogError,
               u"TPXProjectManager::FinishOpenProject - the opened project could not be brought up to date: %s", Text);
        FLastError = Text;
        Show(0xa1020006, u"", Text);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TPXProjectManager::ConfirmFileKindForSave() {
    if (FFileKind != 16 && FFileKind != 22 && FFileKind != 24)
        return true;
    const bool Hidden = GetVAQMode() > 0;
    const int Answer = Show(Hidden ? 0x61020041 : 0xa102002d, u"YN");
    if (Answer == 6) {
        FFileKind = 20;
        return true;
    }
    return Hidden;
}

bool TPXProjectManager::SaveProject(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                                    TPXProgressCallback Progress) {
    try {
        switch (FFileKind) {
        case 20:
            return DoSave(FileName, AsCopy, NewFile, 0, false);
        case 22:
            return DoSave(FileName, AsCopy, NewFile, 1, false);
        case 24:
            return DoSave(FileName, AsCopy, NewFile, 3, false);
        default:
            return false;
        }
    } catch (const Platform::Exception& E) {
        VAQLog(LogCritical, u"Could not save project: %s", UnicodeString::FromUtf8(E.what()));
    } catch (const std::exception& E) {
        VAQLog(LogCritical, u"Could not save project: %s", UnicodeString::FromUtf8(E.what()));
    }
    return false;
}

bool TPXProjectManager::SaveProjectJSON(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                                        TPXProgressCallback Progress) {
    try {
        if (FFileKind == 17 || FFileKind == 20)
            return DoSave(FileName, AsCopy, NewFile, 0, true);
        return false;
    } catch (const std::exception& E) {
        VAQLog(LogCritical, u"Could not save project as JSON: %s", UnicodeString::FromUtf8(E.what()));
    }
    return false;
}

bool TPXProjectManager::DoSave(const UnicodeString& FileName, bool AsCopy, bool NewFile, int32_t WizardMode,
                               bool JSON) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::DoSaveProject");
    if (!FActive)
        return false;
    if (WizardMode != 0 && WizardMode != 1 && WizardMode != 3)
        return false;
    UnicodeString Name = FileName;
    FFolderSyncError.clear();
    FRotationError.clear();
    TSaveTarget Target;
    if (!PrepareSaveFileName(Name, AsCopy, NewFile, Target))
        return false;
    Vaqinfo_ns::TFunctionProf Prof(JSON ? u"TPXProjectManager::DoSaveProjectJSON"
                                        : u"TPXProjectManager::DoSaveProject");
    IPXManagedProject* Project = FActive.get();
    IBlockObject* Root = Project->AsBO();
    const uint16_t OldIOParam = static_cast<uint16_t>(*Root->GetIOParamPtr());
    const uint16_t SaveIOParam = static_cast<uint16_t>(OldIOParam | 2);
    Root->SetIOParam(&SaveIOParam);
    struct TIOParamBack {
        IBlockObject* Root;
        uint16_t Value;
        ~TIOParamBack() { Root->SetIOParam(&Value); }
    } IOParamBack{Root, OldIOParam};
    Project->PrepareSave();

    const uint16_t OldLoadState = Project->GetLoadState();
    Project->SetLoadState(2);
    struct TLoadStateBack {
        IPXManagedProject* Project;
        uint16_t Value;
        ~TLoadStateBack() { Project->SetLoadState(Value); }
    } LoadStateBack{Project, OldLoadState};
    // While it is saved as a project, the project's hardware-database record carries its data set.
    const uint16_t OldPurpose = Project->GetStreamPurpose();
    Project->SetStreamPurpose(2);
    struct TPurposeBack {
        IPXManagedProject* Project;
        uint16_t Value;
        ~TPurposeBack() { Project->SetStreamPurpose(Value); }
    } PurposeBack{Project, OldPurpose};

    int16_t Result = bfrOK;
    uint32_t WrittenVersion = 0;
    UnicodeString Error;
    {
        TVAQMemoryStream Stream(0x10000);
        Stream.SetCapacity(JSON ? 0x4000000 : 0x800000);
        // The header's write time is the model's time, so that a fixed model clock writes fixed bytes.
        const uint32_t Flags = 0x42 | uint32_t(bffKeepWriteTime);
        const char16_t* Tag = WizardMode == 1   ? Vaqutil_ns::Vaqfiletypes[22]
                              : WizardMode == 3 ? Vaqutil_ns::Vaqfiletypes[24]
                                                : u"VP9";
        std::unique_ptr<TBlockFilterBase> Filter;
        if (JSON)
            Filter = std::make_unique<TJSONFilter>(&Stream, Flags, &FFilterVersion);
        else
            Filter = std::make_unique<TBinaryFilter32>(&Stream, Flags, &FFilterVersion);
        Filter->GetWriteTime().SetValue(FWriteTime ? FWriteTime() : static_cast<uint32_t>(PXModelNow()));
        Result = Filter->Write(Tag, Root);
        WrittenVersion = Filter->GetVersion()->CurrentFileVersion.GetValue();
        if (Result >= bfrFirstError) {
            if (TBlockMsg* Worst = Filter->GetWorstMessage(); Worst != nullptr)
                Error = Worst->GetMessageText();
        } else {
            Filter.reset();
            if (!WriteSaveTarget(Target, Stream.Memory(), static_cast<size_t>(Stream.Size()), Error))
                Result = bfrFirstError;
        }
    }
    if (Result >= bfrFirstError) {
        FLastError = Error;
        if (WizardMode == 0)
            VAQLog(LogWarning, u"Could not write project file \"%s\"!", FProjectFileName);
        else
            VAQLog(LogWarning, u"Could not write %s project file \"%s\"!", WizardMode == 3 ? u"NBConfig" : u"NAConfig",
                   FProjectFileName);
        if (!Error.empty())
            VAQLog(LogWarning, u"TPXProjectManager::DoSaveProject - %s", Error);
        return false;
    }
    FLastError.clear();
    FFileDataVersion = WrittenVersion;
    Project->SetFileDataVersion(WrittenVersion);
    if (JSON)
        return FolderSyncReported();
    if (FSaveMode == 2)
        FOwnRecoveryFiles.insert(Target.Path.string());
    if (WizardMode == 0 && FSaveMode == 0)
        DeleteOwnRecoveryFile(FProjectFileName);
    if (!AsCopy || FDiskIdentity.Path == Target.Named.string())
        FDiskIdentity = DiskIdentity(Target.Named);
    if (!AsCopy) {
        FProjectFileName = UnicodeString::FromUtf8(Target.Named.string());
        FModified = FModified && !(FFolderSyncError.empty() && FRotationError.empty());
    }
    return FolderSyncReported();
}

bool TPXProjectManager::FolderSyncReported() {
    // The file is complete, but a power loss could still undo the save, or the version it replaced
    // is in no numbered backup yet: it is reported as failed and the project stays modified, so
    // that it is saved again.
    if (FFolderSyncError.empty() && FRotationError.empty())
        return true;
    FLastError = !FRotationError.empty() ? FRotationError : FFolderSyncError;
    VAQLog(LogWarning, u"TPXProjectManager::DoSaveProject - %s", FLastError);
    return false;
}

void TPXProjectManager::MarkModified() {
    FModified = true;
    FModifiedSinceAutoSave = true;
    if (FOnModified)
        FOnModified();
    Vaqutil_ns::TBAutoLock Lock(&FLock, 0, "TPXProjectManager::MarkModified");
    if (!FActive)
        return;
    const uint32_t Now = FStampClock ? FStampClock()
                                     : static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                 std::chrono::system_clock::now().time_since_epoch())
                                                                 .count());
    for (const UnicodeString& Name : FActive->StampChangedDevices(Now))
        VAQLog(LogDebug, u"Timestamp updated for Device %s", Name);
}

bool TPXProjectManager::RunImport(void* Source, IPXImporter* Importer) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::RunImport");
    if (Importer == nullptr || !FActive)
        return false;
    Event(pceFinishBegins);
    int32_t Count = 0;
    const int32_t Code = Importer->Check(Source, Count);
    if (Code == 0) {
        FActive->SetNoIDCheck(true);
        int32_t Imported = -1;
        try {
            Imported = Importer->Import(Source, FActive.get());
            if (IPXModelPasses* Passes = GetModelPasses(); Passes != nullptr)
                Passes->ResolveReferences(u"Project", FActive->AsBO());
        } catch (...) {
            FActive->SetNoIDCheck(false);
            Event(pceFinishEnded);
            throw;
        }
        FActive->SetNoIDCheck(false);
        // What the import brought in is validated and, where invalid, corrected as on open.
        bool Corrected = false;
        std::vector<UnicodeString> Corrections;
        if (!FActive->ValidData()) {
            const size_t Before = FActive->CountResultInfos();
            Corrections = FActive->FixData();
            Corrected = FActive->CountResultInfos() != Before;
        }
        if (Corrected) {
            FModified = true;
            FModifiedSinceAutoSave = true;
        }
        Event(pceFinishEnded);
        if (Corrected)
            ShowCorrections(Corrections);
        return Imported == 0;
    }
    // A refusal is always shown: a kind without a text of its own (1 among them) gets the logic-address text.
    static const std::pair<int32_t, uint32_t> Messages[] = {
        {2, 0xa1020036}, {3, 0xa102003a}, {4, 0xa102003b}, {5, 0xa1020037},  {6, 0xa1020038},
        {7, 0xa1020039}, {8, 0xa1020050}, {9, 0xa1020049}, {10, 0xa102004e},
    };
    uint32_t Message = 0xa102002c;
    for (const auto& [Check, ID] : Messages)
        if (Check == Code)
            Message = ID;
    Show(Message, u"T3O", Count);
    Event(pceFinishEnded);
    return false;
}

// ---- the TFT view carrier without views

namespace {

class TNoViewsControl final : public ITFTDeviceTransfer {
public:
    void ExportViews(IBaseDevice*) override {}
    void CopyVersion(IBaseDevice*, const TBlockFilterVersion&) override {}
    int32_t Check(IBaseDevice*, int32_t, int32_t& Count) override {
        Count = 0;
        return 0;
    }
    void ImportViews(IBaseDevice*) override {}
    bool FindPalette(int32_t, uint32_t&) override { return false; }
};

} // namespace

std::unique_ptr<ITFTDeviceTransfer> TPXProjectManager::MakeTFTControl() {
    std::unique_ptr<ITFTDeviceTransfer> Control = FTFTControlMaker ? FTFTControlMaker() : nullptr;
    if (!Control)
        if (const TTFTTransferMaker Maker = GetTFTTransferMaker())
            Control = Maker();
    return Control ? std::move(Control) : std::make_unique<TNoViewsControl>();
}

namespace {
std::atomic<TTFTTransferMaker> ProcessTFTTransferMaker{nullptr};
}

void SetTFTTransferMaker(TTFTTransferMaker Maker) noexcept {
    ProcessTFTTransferMaker.store(Maker, std::memory_order_release);
}

TTFTTransferMaker GetTFTTransferMaker() noexcept {
    return ProcessTFTTransferMaker.load(std::memory_order_acquire);
}

UnicodeString CorrectionsText(const std::vector<UnicodeString>& Lines) {
    if (Lines.empty())
        return UnicodeString();
    UnicodeString Text;
    const size_t Shown = std::min(Lines.size(), MaxShownCorrections);
    for (size_t Index = 0; Index < Shown; ++Index)
        Text += Lines[Index] + u"\n";
    if (Lines.size() > Shown)
        Text += Platform::Format(u"... and %u more\n", static_cast<uint32_t>(Lines.size() - Shown));
    Text += u"(The program's log holds every correction as a line \"Data fix: ...\".)";
    return Text;
}

void TPXProjectManager::ShowCorrections(const std::vector<UnicodeString>& Lines) {
    const char16_t* Format = Vaqinfo_ns::InfoFormatter().FindMessage(0x21020032);
    UnicodeString Text = Format != nullptr ? UnicodeString(Format) : UnicodeString(u"Unknown error");
    // The registered text points to the message log below it: the corrections follow.
    if (const UnicodeString Details = CorrectionsText(Lines); !Details.empty())
        Text += u":\n\n" + Details;
    if (FShowMessage)
        FShowMessage(0x21020032, Text, u"");
    else
        Vaqinfo_ns::InfoFormatter().DisplayMessage(0x21020032, Text, u"");
}

void TPXProjectManager::ShowPlain(const UnicodeString& Text) {
    if (FShowMessage)
        FShowMessage(0, Text, u"");
    else
        Vaqinfo_ns::InfoFormatter().DisplayMessage(0, Text, u"");
}

} // namespace Pxd_ns
