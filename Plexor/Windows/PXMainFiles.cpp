// The main window's project file commands: new, open (with the offer of a newer recovery file), save and save as,
// the question before unsaved changes are lost, the recent-files items of the project menu and the auto-save timer.
#include "PXMainForm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/DateTime.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Plexor_ns {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t LogFiles = 0x105;
constexpr uint32_t MsgSaveChanges = 0x60020001;
constexpr uint32_t MsgRecoveryNewer = 0x61020043;
constexpr uint32_t MsgWrongType = 0xa102000b;
constexpr uint32_t MsgWriteFailed = 0xa1020009;
constexpr uint32_t MsgNoSuchFile = 0xa002000c;
constexpr uint32_t MsgUnofficialHWDB = 0x21020034;
constexpr uint32_t MsgNewFailed = 0xa0020032;
constexpr uint32_t MsgUnsavedRecovery = 0x60020070;
constexpr int32_t NewProjectType = 107;
constexpr int ResultYes = 6;
constexpr int ResultNo = 7;
constexpr int RecentCaptionWidth = 200;
// How long after the loop starts the start's recovery offer comes: the window is up by then.
constexpr int StartOfferDelayMs = 250;

const Vaqinfo_ns::TVAQMessageRow FileMessages[] = {
    {MsgSaveChanges, u"Project was modified.\n\nSave changes to disk?"},
    {MsgNoSuchFile, u"File \"%s\" does not exist."},
    // The program's plain message: its text is the argument (the transfers and exports register the same row).
    {MsgNewFailed, u"%s"},
    {MsgUnsavedRecovery, u"Plexor has found the recovery file of a project that was never saved.\n\nRecovery file: "
                         u"%s\n\tLast saved at %s with Plexor Version %d.%d.%d\n\nDo you want to open the recovery "
                         u"file?\n\n"},
};

// Shows a message of the main window's or the project data's table (both entered before: the log engine forgets
// its table when it stops).
template <class... A>
int ShowMessage(uint32_t ID, std::u16string_view Buttons, const A&... Args) {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(FileMessages, static_cast<int>(std::size(FileMessages)));
    Pxd_ns::RegisterProjectManagerMessages();
    return Vaqinfo_ns::InfoFormatter().ShowMessageID(ID, Buttons, Args...);
}

// The first filter of the open dialog: the files of every kind the project manager reads as a project.
constexpr const char16_t* ProjectOpenFilter = u"VAQ Projects|*.na10;*.vp10;*.vw10;*.vp9;*.yim|";

// The kinds the project manager reads as a project.
bool IsProjectKind(int32_t Kind) {
    return Kind == 16 || Kind == 17 || Kind == 20 || Kind == 22 || Kind == 24;
}

fs::path ToPath(const UnicodeString& Name) {
    return fs::path(Name.ToUtf8());
}

UnicodeString WithoutFolder(const UnicodeString& Name) {
    return UnicodeString::FromUtf8(ToPath(Name).filename().string());
}

// True when anything (also a dangling link) is at the name.
bool Exists(const UnicodeString& Name) {
    std::error_code Ec;
    return !Name.empty() && fs::exists(fs::symlink_status(ToPath(Name), Ec));
}

// The 32-byte stream header of a regular file (a link followed); false with the reason when it cannot be read.
bool ReadFileHeader(const UnicodeString& Name, Bo_ns::TBigBinStreamHeader& Header, std::string& Reason) {
    const std::string Path = Name.ToUtf8();
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        Reason = std::strerror(errno);
        return false;
    }
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        Reason = "not a regular file";
        return false;
    }
    uint8_t Bytes[Bo_ns::BigBinStreamHeaderSize];
    size_t Got = 0;
    while (Got < sizeof Bytes) {
        const ssize_t N = ::read(Fd, Bytes + Got, sizeof Bytes - Got);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Got += static_cast<size_t>(N);
    }
    ::close(Fd);
    if (Got < sizeof Bytes) {
        Reason = "shorter than its header";
        return false;
    }
    Platform::TMemoryStream Stream;
    Stream.WriteBuffer(Bytes, sizeof Bytes);
    if (!Bo_ns::ReadStreamHeader(Header, &Stream, false)) {
        Reason = "unreadable header";
        return false;
    }
    return true;
}

UnicodeString WriteTimeText(uint32_t Seconds) {
    return Platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Platform::LocalParts(int64_t{Seconds} * 1000000));
}

int32_t VersionByte(uint32_t Version, int Shift) {
    return static_cast<int32_t>((Version >> Shift) & 0xFF);
}

// The unofficial marker of the project's hardware-database record.
bool LinkedToUnofficialHWDB(TPX5App& App) {
    Pxd_ns::IPXProject* Project = App.GetCurrentProject();
    auto* Global = Project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
    Pxd_ns::IPXDataHWInfo* Record = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
    return Record != nullptr && (Record->GetProjectHWInfoVersion() & 0xFFFF) == 0xFFFF;
}

// The menu that holds the item.
QMenu* MenuHolding(QMenuBar* Bar, QAction* Item) {
    for (QMenu* Menu : Bar->findChildren<QMenu*>())
        if (Menu->actions().contains(Item))
            return Menu;
    return nullptr;
}

} // namespace

void TPXMainForm::WireFileCommands() {
    FHooks.CheckModified = [this] { return CheckModified(); };
    FHooks.RebuildRecentMenu = [this] { UpdateRecentFilesMenu(MenuItem("LRUList")); };
    SetProjectCommand(u"FileNew", [this] { FileNewExecute(); });
    SetProjectCommand(u"FileOpen", [this] {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::FileOpenExecute", __LINE__, "DoFileOpen");
        Guard.Call([this] { DoFileOpen(22, UnicodeString()); });
    });
    SetProjectCommand(u"FileSave", [this] {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::FileSaveExecute", __LINE__, "DoFileSave");
        Guard.Call([this] { DoFileSave(ProjectFileKind(), false, false); });
    });
    SetProjectCommand(u"FileSaveAs", [this] { FileSaveAsExecute(); });
    SetProjectCommand(u"FileSaveCopyAs", [this] {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::FileSaveCopyAsExecute", __LINE__, "DoFileSave");
        Guard.Call([this] { DoFileSave(ProjectFileKind(), true, true); });
    });
}

int32_t TPXMainForm::ProjectFileKind() {
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    return Manager != nullptr ? Manager->GetProjectFileKind() : 22;
}

bool TPXMainForm::CheckModified() {
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    if (Manager == nullptr || Manager->IsRestricted() || !Manager->IsModified())
        return true;
    const int Answer = ShowMessage(MsgSaveChanges, u"YNC");
    if (Answer == ResultNo)
        return true;
    // Cancel, and a question closed without an answer, keep the project.
    if (Answer != ResultYes)
        return false;
    try {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::CheckModified", __LINE__, "DoFileSave");
        Guard.Call([this] { DoFileSave(ProjectFileKind(), false, false); });
    } catch (...) {
        VAQLog(LogFiles, u"TPXMainForm::CheckModified - the save failed: %s",
               Vaqinfo_ns::GetExceptionText(std::current_exception()));
    }
    return !Manager->IsModified();
}

Pxd_ns::IPXProjectManager* TPXMainForm::ManagerToReplaceProject() {
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    // A frame that refuses to be left keeps an edit it could not finish.
    if (Manager == nullptr || (FHooks.CanLeaveFrame && !FHooks.CanLeaveFrame()) || !CheckModified())
        return nullptr;
    return Manager;
}

void TPXMainForm::FileNewExecute() {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXMainForm::FileNewExecute");
    Pxd_ns::IPXProjectManager* Manager = ManagerToReplaceProject();
    if (Manager == nullptr)
        return;
    BeginProgress(u"Load new Project ...", false);
    // The views let go of the project before it goes and are built again for the new one, as for an open.
    FApp->BeginProjectLoading();
    const HWND AppWindow = FApp->GetHandle();
    ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0);
    const auto Finish = [&] {
        EndProgress();
        ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
        if (FApp != nullptr)
            FApp->EndProjectLoading();
    };
    bool Made = false;
    try {
        Made = Manager->NewProject(NewProjectType);
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    UpdateStatus();
    if (Made)
        FRecoveredFrom.clear();
    if (!Made)
        ShowMessage(MsgNewFailed, u"O", UnicodeString(u"Could not create a new project."));
}

UnicodeString TPXMainForm::OfferRecovery(const UnicodeString& ProjectFile) {
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::TPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    if (Manager == nullptr || ProjectFile.empty())
        return {};
    Bo_ns::TBigBinStreamHeader Recovery;
    std::string Reason;
    const UnicodeString RecoveryFile = Manager->FindNewerRecoveryFile(ProjectFile);
    if (RecoveryFile.empty()) {
        // A recovery file that is passed over because it cannot be read is worth a line in the log.
        const UnicodeString Named = Manager->GetRecoverFileName(ProjectFile);
        if (Exists(Named) && !ReadFileHeader(Named, Recovery, Reason))
            VAQLog(LogFiles, u"TPXMainForm::DoFileOpen - no recovery offer: the header of %s cannot be read: %s", Named,
                   UnicodeString::FromUtf8(Reason));
        return {};
    }
    if (!ReadFileHeader(RecoveryFile, Recovery, Reason)) {
        VAQLog(LogFiles, u"TPXMainForm::DoFileOpen - no recovery offer: the header of %s cannot be read: %s",
               RecoveryFile, UnicodeString::FromUtf8(Reason));
        return {};
    }
    // A project file whose header cannot be read (damaged, or gone) is older than its recovery file.
    Bo_ns::TBigBinStreamHeader Project;
    const bool ProjectRead = ReadFileHeader(ProjectFile, Project, Reason);
    const UnicodeString ProjectTime = ProjectRead ? WriteTimeText(Project.WriteTime) : UnicodeString(u"-");
    const uint32_t ProjectVersion = ProjectRead ? Project.FileVersion : 0;
    const int Answer = ShowMessage(MsgRecoveryNewer, u"YN", ProjectFile, ProjectTime, VersionByte(ProjectVersion, 24),
                                   VersionByte(ProjectVersion, 16), VersionByte(ProjectVersion, 8), RecoveryFile,
                                   WriteTimeText(Recovery.WriteTime), VersionByte(Recovery.FileVersion, 24),
                                   VersionByte(Recovery.FileVersion, 16), VersionByte(Recovery.FileVersion, 8));
    return Answer == ResultYes ? RecoveryFile : UnicodeString();
}

void TPXMainForm::DoFileOpen(int32_t Kind, const UnicodeString& FileName) {
    Pxd_ns::IPXProjectManager* Manager = ManagerToReplaceProject();
    if (Manager == nullptr)
        return;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Open);
    Dialog->Options = Vaqforms_ns::OpenDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, Kind, FileName);
    UnicodeString Name = FileName;
    if (Name.empty()) {
        // The user chooses among every kind of project the program opens, and types a name into an empty field.
        Dialog->Filter = ProjectOpenFilter + Dialog->Filter;
        Dialog->FileName.clear();
        if (!Dialog->Execute())
            return;
        Name = Dialog->FileName;
    }
    const UnicodeString RecoveryFile = OfferRecovery(Name);
    if (!OpenProjectFile(*Manager, RecoveryFile.empty() ? Name : RecoveryFile) || RecoveryFile.empty())
        return;
    // The recovered content belongs to the project file: it is saved under a name the user chooses.
    Manager->SetProjectFileName(Name);
    FRecoveredFrom = RecoveryFile;
    DoFileSaveAs();
}

bool TPXMainForm::OpenProjectFile(Pxd_ns::IPXProjectManager& Manager, const UnicodeString& Name) {
    int32_t FileKind = 0;
    try {
        FileKind = Vaqutil_ns::GetFileKind(Name);
    } catch (const std::exception& Error) {
        VAQLog(LogFiles, u"TPXMainForm::DoFileOpen - %s", UnicodeString::FromUtf8(Error.what()));
    }
    if (!IsProjectKind(FileKind)) {
        ShowMessage(MsgWrongType, u"");
        return false;
    }

    Vaqinfo_ns::TFunctionProf Prof(u"TPXMainForm::DoFileOpen");
    BeginProgress(u"Open project \"" + WithoutFolder(Name) + u"\"", false);
    Vaqinfo_ns::TOPMRunable Task;
    FApp->BeginProjectLoading();
    const HWND AppWindow = FApp->GetHandle();
    ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0);
    // In every case, also when a step throws: the progress closed, the views rebuilt, the flag lowered.
    const auto Finish = [&] {
        Task.Finish(true);
        EndProgress();
        ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
        if (FApp != nullptr)
            FApp->EndProjectLoading();
        OnOptionsChanged();
        Vaqinfo_ns::InfoFormatter().Flush();
    };
    bool Opened = false;
    try {
        Opened = Manager.BeginOpenProject(Name, [this](Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Done) {
            LoadProgress(Sender, Total, Done);
        });
        if (!Opened) {
            Manager.DiscardOpenProject();
        } else {
            Task.Start(u"Load and init project data", 2);
            Task.StepText(1, u"Update project step 1");
            try {
                Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::DoFileOpen", __LINE__, "ShowFrame");
                Guard.Call([this] {
                    if (FHooks.ShowFrame)
                        FHooks.ShowFrame(nullptr);
                });
            } catch (...) {
                VAQLog(LogFiles, u"TPXMainForm::DoFileOpen - ShowFrame failed: %s",
                       Vaqinfo_ns::GetExceptionText(std::current_exception()));
            }
            Manager.FinishOpenProject(static_cast<int32_t>(FApp->GetVAQMode()));
            // A recovered project opened before is no longer the one in the window.
            FRecoveredFrom.clear();
            Task.StepText(1, u"Update project step 2");
            if (TPXConfig* Settings = FApp->GetSettings())
                Settings->AddRecentFile(Manager.GetProjectFileName());
            UpdateRecentFilesMenu(MenuItem("LRUList"));
        }
    } catch (...) {
        // An open left half way keeps the previous project.
        if (Manager.IsOpenInProgress())
            Manager.DiscardOpenProject();
        Finish();
        throw;
    }
    Finish();
    return Opened;
}

void TPXMainForm::ScheduleStartRecoveryOffer(const UnicodeString& ProjectFile) {
    FStartOfferPending = true;
    // Once the window has come up and its loop runs, so that the question comes over the window; the auto-save
    // waits for the answer.
    QTimer::singleShot(StartOfferDelayMs, this, [this, ProjectFile] {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::StartRecovery", __LINE__, "OfferRecoveryAtStart");
        // An exception goes on to the application's handler, which shows it.
        Guard.Call([&] { OfferRecoveryAtStart(ProjectFile); });
    });
}

void TPXMainForm::OfferRecoveryAtStart(const UnicodeString& ProjectFile) {
    // The offer comes once; the auto-save, which renews the recovery file, only after it.
    struct TOfferEnd {
        bool& Pending;
        ~TOfferEnd() { Pending = false; }
    } OfferEnd{FStartOfferPending};
    FStartOfferPending = true;
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::TPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    if (Manager == nullptr)
        return;
    if (!ProjectFile.empty()) {
        std::error_code Ec;
        const fs::path Absolute = fs::absolute(ToPath(ProjectFile), Ec);
        const UnicodeString Project = Ec ? ProjectFile : UnicodeString::FromUtf8(Absolute.string());
        const UnicodeString RecoveryFile = OfferRecovery(Project);
        if (RecoveryFile.empty() || !OpenProjectFile(*Manager, RecoveryFile))
            return;
        Manager->SetProjectFileName(Project);
        FRecoveredFrom = RecoveryFile;
        DoFileSaveAs();
        return;
    }
    const UnicodeString RecoveryFile = Manager->FindUnsavedProjectRecovery();
    Bo_ns::TBigBinStreamHeader Recovery;
    std::string Reason;
    if (RecoveryFile.empty() || !ReadFileHeader(RecoveryFile, Recovery, Reason))
        return;
    if (ShowMessage(MsgUnsavedRecovery, u"YN", RecoveryFile, WriteTimeText(Recovery.WriteTime),
                    VersionByte(Recovery.FileVersion, 24), VersionByte(Recovery.FileVersion, 16),
                    VersionByte(Recovery.FileVersion, 8)) != ResultYes ||
        !OpenProjectFile(*Manager, RecoveryFile))
        return;
    // The recovered project has no file of its own: it is named as a new project is, so that a save asks where.
    Pxd_ns::IPXManagedProject* Recovered = Manager->GetActiveProject();
    Manager->SetProjectFileName(Pxd_ns::SafeProjectFileName(Recovered != nullptr ? Recovered->GetLabel() : u""));
    FRecoveredFrom = RecoveryFile;
    DoFileSaveAs();
}

void TPXMainForm::RemoveRecoveredFile() {
    if (FRecoveredFrom.empty())
        return;
    const fs::path Path = ToPath(FRecoveredFrom);
    FRecoveredFrom.clear();
    std::error_code Ec;
    const fs::file_status Status = fs::symlink_status(Path, Ec);
    if (!fs::is_regular_file(Status))
        return;
    if (!fs::remove(Path, Ec))
        VAQLog(LogFiles, u"TPXMainForm - the recovery file %s could not be removed: %s",
               UnicodeString::FromUtf8(Path.string()), UnicodeString::FromUtf8(Ec.message()));
    else
        VAQLog(LogFiles, u"TPXMainForm - the recovery file %s was removed after the save",
               UnicodeString::FromUtf8(Path.string()));
}

bool TPXMainForm::DoFileSaveAs() {
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::DoFileSaveAs", __LINE__, "DoFileSave");
    return Guard.Call([this] { return DoFileSave(ProjectFileKind(), true, false); });
}

void TPXMainForm::FileSaveAsExecute() {
    DoFileSaveAs();
}

void TPXMainForm::SetTitleFile(const UnicodeString& FileName) {
    setWindowTitle(Vaqforms_ns::ToQString(FileName.empty() ? UnicodeString(ApplicationTitle)
                                                           : Platform::Format(u"%s - %s", ApplicationTitle, FileName)));
}

UnicodeString TPXMainForm::GetTitle() const {
    return Vaqforms_ns::FromQString(windowTitle());
}

bool TPXMainForm::DoFileSave(int32_t Kind, bool SaveAs, bool CopyOnly) {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXMainForm::DoFileSave");
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    if (Manager == nullptr)
        return false;
    const Vaqutil_ns::TWaitCursor Hourglass;
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    if (FApp->GetVAQMode() > 0 && LinkedToUnofficialHWDB(*FApp))
        ShowMessage(MsgUnofficialHWDB, u"T3O");

    const UnicodeString Current = Manager->GetProjectFileName();
    const UnicodeString Extension = Vaqforms_ns::FileDialogRow(Kind).DefaultExt;
    fs::path Renamed = ToPath(Current);
    Renamed.replace_extension(Extension.ToUtf8());
    UnicodeString Name = UnicodeString::FromUtf8(Renamed.string());
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, Kind, Name);
    bool Ask = SaveAs || !Manager->HasProjectFolder();
    // A changed extension must not silently replace another file of that name: the user is asked as for save as.
    if (!Ask && Name != Current && Exists(Name))
        Ask = true;
    if (Ask) {
        if (!Dialog->Execute())
            return false;
        Name = Dialog->FileName;
    }

    BeginProgress(u"Save project \"" + WithoutFolder(Name) + u"\"", false);
    setEnabled(false);
    auto* Concrete = dynamic_cast<Pxd_ns::TPXProjectManager*>(Manager);
    // The window comes back, and the confirmation of the chosen file goes, on every path.
    struct TSaveEnd {
        TPXMainForm& Form;
        Pxd_ns::TPXProjectManager* Manager;
        ~TSaveEnd() {
            if (Manager != nullptr)
                Manager->SetReplaceConfirmation(nullptr);
            Form.EndProgress();
            Form.setEnabled(true);
        }
    } SaveEnd{*this, Ask ? Concrete : nullptr};

    Bo_ns::TAnalyseFilter Analysis(Bo_ns::bfsWriting);
    if (Pxd_ns::IPXManagedProject* Project = Manager->GetActiveProject(); Project != nullptr) {
        Analysis.Write(u"Save project, analyze", Project->AsBO());
        Bo_ns::TResultAnaFilter Result;
        Analysis.GetResultCopy(Result);
        SetAnalysis(Result);
    }
    LoadProgress(&Analysis, 0, 0);
    // The dialog asked before an existing file was chosen: that file, and only that one, may be replaced.
    if (Ask && Concrete != nullptr) {
        std::error_code Ec;
        const fs::path Chosen = fs::absolute(ToPath(Name), Ec);
        Concrete->SetReplaceConfirmation([Chosen](const UnicodeString& Target) {
            std::error_code E;
            return fs::absolute(ToPath(Target), E) == Chosen;
        });
    }
    const bool Ok = Manager->SaveProject(
        Name, CopyOnly, Ask, true,
        [this](Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Done) { LoadProgress(Sender, Total, Done); });
    if (!Ok) {
        ShowMessage(MsgWriteFailed, u"");
    } else if (IsProjectKind(Manager->GetProjectFileKind())) {
        if (TPXConfig* Settings = FApp->GetSettings())
            Settings->AddRecentFile(Manager->GetProjectFileName());
        UpdateRecentFilesMenu(MenuItem("LRUList"));
        SetTitleFile(Manager->GetProjectFileName());
        UpdateStatus();
        // The recovered project is now kept under a name the user chose: its recovery file has done its work.
        if (Ask && !CopyOnly)
            RemoveRecoveredFile();
    }
    return Ok;
}

void TPXMainForm::UpdateRecentFilesMenu(QAction* Anchor) {
    QMenu* Menu = Anchor != nullptr ? MenuHolding(menuBar(), Anchor) : nullptr;
    if (Menu == nullptr)
        return;
    // The items of the last run, up to and with their separator, go.
    if (FRecentEnd != nullptr) {
        for (QAction* Item : FRecentItems) {
            Menu->removeAction(Item);
            delete Item;
        }
        Menu->removeAction(FRecentEnd);
        delete FRecentEnd;
        FRecentItems.clear();
        FRecentEnd = nullptr;
    }
    FRecentActions.Clear();
    TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
    if (Settings == nullptr || Settings->GetSettings(u"LRUFileList", 1) == 0)
        return;
    const QList<QAction*> Items = Menu->actions();
    const qsizetype AnchorAt = Items.indexOf(Anchor);
    QAction* Before = AnchorAt + 1 < Items.size() ? Items[AnchorAt + 1] : nullptr;
    const QFontMetrics Metrics(Menu->font());
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    const std::vector<UnicodeString> Files = Settings->GetRecentFiles();
    for (size_t I = 0; I < Files.size(); ++I) {
        const UnicodeString File = Files[I];
        const QString Caption =
            Metrics.elidedText(Vaqforms_ns::ToQString(Platform::Format(u"&%d %s", static_cast<int32_t>(I + 1), File)),
                               Qt::ElideMiddle, RecentCaptionWidth);
        auto Action = std::make_unique<Platform::TCustomAction>();
        Action->Name = Platform::Format(u"LRUItem%d", static_cast<int32_t>(I + 1));
        Action->Caption = Vaqforms_ns::FromQString(Caption);
        Action->Hint = File;
        Action->OnExecute = [this, File](Platform::TCustomAction*) {
            if (IsBusy())
                return;
            LRUListClick(File);
        };
        Platform::TCustomAction* Added = FRecentActions.Add(std::move(Action));
        auto* Item = new QAction(Menu);
        Item->setObjectName(Vaqforms_ns::ToQString(Added->Name));
        Binding.Attach(Added, Item);
        Menu->insertAction(Before, Item);
        FRecentItems.push_back(Item);
    }
    FRecentEnd = new QAction(Menu);
    FRecentEnd->setSeparator(true);
    Menu->insertAction(Before, FRecentEnd);
    Binding.SyncItems();
}

std::vector<QAction*> TPXMainForm::RecentFileItems() const {
    return FRecentItems;
}

void TPXMainForm::LRUListClick(const UnicodeString& FileName) {
    if (FileName.empty())
        return;
    std::error_code Ec;
    if (!fs::exists(ToPath(FileName), Ec)) {
        ShowMessage(MsgNoSuchFile, u"", FileName);
        return;
    }
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TPXMainForm::LRUListClick", __LINE__, "DoFileOpen");
    Guard.Call([&] { DoFileOpen(22, FileName); });
}

void TPXMainForm::ArmAutoSave() {
    TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
    const int32_t Mode = Settings != nullptr ? Settings->GetSettings(u"AutoSave", 0) : 0;
    if (Mode == 1 || Mode == 2) {
        ::SetTimer(FHandle, AutoSaveTimerID, FAutoSaveMs);
        FAutoSaveActive = true;
    } else {
        ::KillTimer(FHandle, AutoSaveTimerID);
        FAutoSaveActive = false;
    }
}

void TPXMainForm::OnAutoSaveTimer() {
    ::KillTimer(FHandle, AutoSaveTimerID);
    FAutoSaveActive = false;
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
    if (Manager == nullptr || Settings == nullptr)
        return;
    const int32_t Mode = Settings->GetSettings(u"AutoSave", 0);
    // Inside the message handling of an open, a save or a transfer the project is not to be written, nor while the
    // start's recovery offer waits (the auto-save would renew the very file offered): next turn.
    if (IsBusy() || FStartOfferPending || FApp->IsProjectLoading() || Manager->IsOpenInProgress()) {
        VAQLog(LogFiles, u"TPXMainForm::AutoSaveTimer - skipped while an operation runs");
    } else if ((Mode == 1 || Mode == 2) && IsProjectKind(Manager->GetProjectFileKind()) && !Manager->IsRestricted()) {
        try {
            Manager->AutoSave(static_cast<uint8_t>(Mode));
        } catch (...) {
            VAQLog(LogFiles, u"TPXMainForm::AutoSaveTimer - %s",
                   Vaqinfo_ns::GetExceptionText(std::current_exception()));
        }
    }
    ArmAutoSave();
}

} // namespace Plexor_ns
