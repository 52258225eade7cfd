// TPXMainForm: the program's main window on Qt: its actions, main menu, tool bar, status bar, panels and the docked
// tool-window pane, the start of the application object and the window's placement.
#pragma once

#include "PXMainActions.h"
#include "PXWindowRegistry.h"

#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"

#include "Platform/CustomAction.h"
#include "VAQUtil/VAQShellExecute.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QTabBar>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QStyleOptionTab;
class QTabWidget;
class QToolBar;
class QWidget;

namespace Plexor_ns {
class TXMLViewFrm;
}

namespace Vaqforms_ns {
class IVAQScreens;
}

namespace Vaqapp {
class IVAQAppService;
}

namespace Bo_ns {
class IBlockObject;
class IUndoManager;
class TBlockFilter;
struct TResultAnaFilter;
} // namespace Bo_ns

namespace Vaqinfo_ns {
class TProgressDlg;
}

namespace Pxd_ns {
class IBaseDevice;
class IPXProject;
class IPXProjectManager;
class TPXProjectManager;
} // namespace Pxd_ns

namespace Plexor_ns {

class TPX5App;

// Messages the main window takes (WM_USER and above).
inline constexpr UINT VAQ_WM_PX5MAIN_LINK = WM_USER + 0x66;
inline constexpr UINT VAQ_WM_FRAME_MODIFIED = WM_USER + 0x69;
inline constexpr UINT VAQ_WM_PX5MAIN_LINK_TEXT = WM_USER + 0x6D;
inline constexpr UINT VAQ_WM_PX5MAIN_REFRESH_FRAME = WM_USER + 0x6E;
inline constexpr UINT VAQ_WM_PX5MAIN_HWDB_CACHE = WM_USER + 0x6F;
inline constexpr UINT VAQ_WM_PX5MAIN_REIMPORT_HWDB = WM_USER + 0x70;
inline constexpr UINT VAQ_WM_FRAME_TOPIC_CHANGED = WM_USER + 0x77;
// The id of the auto-save timer on the main window's message window.
inline constexpr UINT_PTR AutoSaveTimerID = 1;

// What the main window hands to windows and frames of other parts of the program; an empty one does nothing (and
// answers as noted).
struct TPXMainHooks {
    // The options dialog: its page count and its modal show on a page (true: closed with OK).
    int32_t OptionsPageCount = 0;
    std::function<bool(int32_t Page)> ShowOptionsDialog;
    // The options dialog's re-import of the hardware database; empty: there is no options dialog.
    std::function<bool()> ReimportHWDB;
    // Clears the hardware database's image cache; false when that failed (empty: nothing to clear).
    std::function<bool()> ClearImageCache;
    // The frame host: cached frames freed (keep the active one), a frame shown for an object, the project change
    // begun and ended, the devices changed, the non-controller windows cleared, the tool tab captions.
    std::function<void(bool Keep)> FreeViews;
    std::function<void(Bo_ns::IBlockObject* Object)> ShowFrame;
    std::function<void()> PreProjectChange;
    std::function<void()> ProjectChange;
    std::function<void()> DevicesChange;
    std::function<void()> DeinitNoneControllerGUIControls;
    std::function<void()> UpdateToolTabCaptions;
    // The active frame: its topic text, its device messages; null frame: none.
    std::function<void*()> ActiveFrame;
    std::function<UnicodeString(void* Frame)> TopicText;
    std::function<void(void* Frame, uint32_t MessageID, void* Message)> HandleDeviceMessage;
    // The project tree's first selected object; empty: none.
    std::function<Bo_ns::IBlockObject*()> SelectedObject;
    // The application navigated to the object: the project tree selects its device.
    std::function<void(Bo_ns::IBlockObject* Object)> NavigateTo;
    // The active frame asked whether it may be left.
    std::function<bool()> CanLeaveFrame;
    // Whether the project may be left (empty: true), the recent-files menu rebuilt.
    std::function<bool()> CheckModified;
    std::function<void()> RebuildRecentMenu;
    // Registers the main window's undo-state handler with the application's undo manager (after a project change).
    std::function<void()> RegisterUndoHandler;
    // The frame host's UpdateToolWindowsProject: the source windows closed, the IDs view and the statistics handed
    // the active project, the fitting window pointed at nothing.
    std::function<void()> UpdateToolWindowsProject;
    // The program's network-device dialog (caption, device address in and out, fall-back, flags): its modal result.
    // Empty while the program has none: the commands that need it are off.
    std::function<int32_t(const UnicodeString& Caption, UnicodeString& Address, int32_t FallBack, uint32_t Flags)>
        SelectNetDevice;
};

// The device's label as the name a file dialog suggests: '/' and NUL become '_'.
UnicodeString DeviceFileTitle(Pxd_ns::IBaseDevice* Device);

// The registry name of the print dialog, made once and shown modally by the print command.
inline constexpr const char16_t* PrintoutDialogName = u"TPrintoutDlg";

// The tab bar of the tool-window pane: each tab carries a grey badge with "0" at its right end.
class TPXBadgeTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // The badge's rectangle of the tab: its right end, as wide as the tab is high less 5.
    QRect BadgeRect(int Index) const;
    // The badge's width: a tab's height less 5.
    int BadgeWidth() const;
    // Between the caption and the badge.
    static constexpr int BadgeGap = 4;

protected:
    // Wide enough for the caption and the badge beside it.
    QSize tabSizeHint(int Index) const override;
    QSize minimumTabSizeHint(int Index) const override;
    void initStyleOption(QStyleOptionTab* Option, int Index) const override;
    void paintEvent(QPaintEvent* Event) override;
};

// The main window. Made hidden; StartPlexor wires the application to it before the application starts, FinishStart
// applies the settings after, FormShow places and shows it.
class TPXMainForm : public QMainWindow, public IPXMainWindow, public IPXPlacedForm {
public:
    explicit TPXMainForm(QWidget* Parent = nullptr);
    ~TPXMainForm() override;

    // ---- IPXMainWindow
    HWND GetHandle() override { return FHandle; }
    int32_t GetPixelsPerInch() override;

    // ---- IPXPlacedForm: the rectangle of the normal state and the state (0 normal, 1 minimised, 2 maximised).
    // A placement whose top 100 x 30 pixels lie on no screen takes the default placement.
    UnicodeString GetFormName() override { return u"PXMainForm"; }
    TPXFormPlacement GetPlacement() override;
    void SetPlacement(const TPXFormPlacement& Placement) override;

    // The screens the window is placed on and logged with (the desktop's unless a test sets others; not owned).
    void SetScreens(Vaqforms_ns::IVAQScreens* Screens);
    // The first steps of the start: the application's events and its main window; the application starts after.
    void StartPlexor(TPX5App& App);
    // The application's start event: the frame information, the visibility of the start and the screens logged.
    void HandleStartup();
    // The start after the application started: the settings loaded and applied.
    void FinishStart();
    // The window's title, by one rule: the application's title, then " - " and the project's file name (or, for a
    // project never saved, its name) when there is one.
    static constexpr const char16_t* ApplicationTitle = u"VAQ NA2 Config";
    void SetTitleFile(const UnicodeString& FileName);
    UnicodeString GetTitle() const;
    // Applies the settings in order: the auto-save timer, the backup levels and folder, the recent files, the
    // audio and logic sources windows' hide-unlabeled switch, the renderer option, the views freed, the frame shown.
    void OnOptionsChanged();
    // The tool windows of the registry, made after the application started (in their start order; a name without
    // an entry is skipped); the commands that show them are on only for the windows that exist.
    void CreateToolWindows();
    // A window kept by the main window (a tool window, or one another part of the program hands over); null.
    IPXToolWindow* ToolWindow(const UnicodeString& Name) const;
    // Keeps a window under its class name until the clean-up frees it (replacing one of the same name).
    void AdoptWindow(const UnicodeString& Name, std::unique_ptr<IPXToolWindow> Window);
    // ---- services of the main window to the commands of the program
    TPXMainHooks& Hooks() noexcept { return FHooks; }
    // The progress dialog from the begin (caption, a determinate bar of 1000 steps or an indeterminate one) to the
    // end; while it runs project commands do nothing and a close request waits for the end.
    void BeginProgress(const UnicodeString& Caption, bool Determinate);
    void EndProgress();
    // The progress callback of long operations: the total (replaced by the analysis total while an object is
    // written), the position (the shown one only grows); handles the window's events at most every 20 ms of the
    // message clock (always on the first and last call); an exception while handling them is logged and goes no
    // further.
    void LoadProgress(bool Writing, int64_t Total, int64_t Position);
    // The callback as the block filters call it: a sender in the writing state writes an object.
    void LoadProgress(Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Position);
    // The analysis of the save before its write: the objects, the containers with elements and the visited empty
    // containers it counted are the total of the write.
    void SetAnalysis(const Bo_ns::TResultAnaFilter& Result) noexcept;
    // True from BeginProgress to EndProgress and while LoadProgress handles events: project commands do nothing.
    bool IsBusy() const noexcept { return FProgressRunning || FProcessing > 0; }
    // Sets the handler of a project command (opening, saving, replacing, transfers, exit): it runs only while no
    // long operation runs. False for a name that is no action.
    bool SetProjectCommand(const UnicodeString& Name, std::function<void()> Handler);
    Vaqinfo_ns::TProgressDlg* Progress() const noexcept { return FProgress.get(); }
    // Status panel 1 "Project modified", panel 2 "Updated hardware info available".
    void UpdateStatus();
    QString StatusText(int Panel) const;
    // The fitting bars and the shown fitting window follow the selected device.
    void UpdateFittingBars();
    int FittingBarUpdates() const noexcept { return FFittingUpdates; }
    // Selects the options page (page 0 for one beyond the last), shows the dialog, saves and applies on OK.
    void ShowOptions(int32_t Page);
    // The answers to the application's project-change control (1 and 3: 50, 2: 103, others 102).
    LRESULT OnProjectChangeControl(int32_t Kind);
    // The clean-up after the loop, each step logged, in this order: the views freed, the project change begun at the
    // application window, the windows freed (the sources, ports, pot sources, key functions, IDs view, fitting,
    // statistics, tree, logic and history windows first), the placement saved and the projects released, the
    // analysis counters dropped, the other windows freed, the renderer service released, the application let go
    // (it shuts down after the loop's caller returns).
    void CleanUp();

    // The marks of the start, in order.
    const std::vector<UnicodeString>& StartMarks() const noexcept { return FMarks; }
    // The auto-save timer of the message clock: its interval (ms) and whether it runs.
    uint32_t AutoSaveInterval() const noexcept { return FAutoSaveMs; }
    bool AutoSaveActive() const noexcept { return FAutoSaveActive; }
    // The visibility rules of the start at the application's mode (0 normal, above 0 the developer modes).
    void ApplyStartVisibility(int32_t Mode);
    // The default placement on the screens, the stored placement restored, the window shown and brought to front.
    void FormShow();
    // The default placement: 1100 x 750, centred on one screen, at (100, 100) on several.
    TPXFormPlacement DefaultPlacement() const;

    Platform::TActionList& Actions() noexcept { return FActions; }
    Platform::TCustomAction* Action(const UnicodeString& Name) const;
    QToolBar* ToolBar() const noexcept { return FToolBar; }
    // The item of the main menu with the object name; null.
    QAction* MenuItem(const char* Name) const;
    TPX5App* App() const noexcept { return FApp; }

    // ---- project file commands (the actions FileNew, FileOpen, FileSave, FileSaveAs, FileSaveCopyAs run them)
    // True when the caller may go on: a restricted or unmodified project, the question answered No, or Yes and the
    // project saved.
    bool CheckModified();
    // A new project: nothing when the active frame refuses to be left or the question is cancelled; a project that
    // could not be made is said and the old one stays.
    void FileNewExecute();
    // Opens a project file (empty name: the open dialog asks for it), offering a newer recovery file. A failed open
    // leaves the previous project and its views.
    void DoFileOpen(int32_t Kind, const UnicodeString& FileName);
    // Saves the project as a file of the kind (save as, or without a folder yet: the save dialog asks); true when it
    // was written. A target named by a changed extension that already exists is asked for too.
    bool DoFileSave(int32_t Kind, bool SaveAs, bool CopyOnly);
    bool DoFileSaveAs();
    // "Save As": the save under a name the save dialog asks for.
    void FileSaveAsExecute();
    // At the program's start, once the window shows: the project the start was given (empty: none) is offered its
    // newer recovery file, a start without one the recovery file of a project that was never saved. The file taken
    // is opened and saved under a name the user chooses; it is removed once a save under a chosen name succeeds.
    void OfferRecoveryAtStart(const UnicodeString& ProjectFile);
    // The same offer once the window is up and its loop runs; the auto-save waits until it was made.
    void ScheduleStartRecoveryOffer(const UnicodeString& ProjectFile);
    // The recovery file whose content the window holds until it is saved under a chosen name (empty: none).
    const UnicodeString& RecoveredFrom() const noexcept { return FRecoveredFrom; }
    // The kind the project is saved as: the project manager's.
    int32_t ProjectFileKind();
    // Rebuilds the recent-file items after the anchor of the project menu (none while "LRUFileList" is off).
    void UpdateRecentFilesMenu(QAction* Anchor);
    // Opens the recent file (a missing one is said and stays in the list).
    void LRUListClick(const UnicodeString& FileName);
    // The recent-file items shown, in their order.
    std::vector<QAction*> RecentFileItems() const;
    // ---- device, TFT and id files (the actions FileExportDevice, FileReplaceDevice, FileTFTExport, FileTFTImport
    // and ExportIDsActn run them)
    // The selected device (or the first above the selected object) into a device file of its kind.
    void FileExportDeviceExecute();
    // A console replaced from a device file, inside a project change; the tree's project row refreshed after.
    void FileReplaceDeviceExecute();
    // The TFT pages of the selected device (with the files, palettes and fonts they use) into a ".vv10" file; a
    // failed write is said.
    void FileTFTExportExecute();
    // The pages of a ".vv10" file added to the selected device as one undo step, under the progress display; a file
    // of another kind or an import the device cannot take is said and changes nothing.
    void FileTFTImportExecute();
    // The id lists: the first filter the extended form, the second the plain one; another asks for a type.
    void ExportIDsActnExecute();
    // The timer's turn: an auto-save of the kind the settings ask for, skipped while a project is loaded or a
    // long operation runs; the timer runs again while "AutoSave" is 1 or 2.
    void OnAutoSaveTimer();

    // ---- the main menu (the idle rules, the small commands, expert tools, 10.3 conversion, undo state)
    // The idle update of the action list; nothing while a long operation runs.
    void PXMainActionListUpdate();
    // The rules' view of the project and selection now.
    TPXMenuState MenuState();
    // The about box with the build time and the revision of the program's version.
    void HelpAboutExecute();
    // The diary edited in a new history window shown modally inside one undo operation "Edit project diary" (closed
    // and the window freed also when showing throws).
    void EditProjectDiary();
    // The window the diary command makes (owner, project); tests put their own here, empty: the history window.
    using TPXDiaryMaker = std::function<std::unique_ptr<QDialog>(QWidget* Owner, Pxd_ns::IPXProject* Project)>;
    void SetDiaryMaker(TPXDiaryMaker Maker) { FDiaryMaker = std::move(Maker); }
    // The print dialog of the window registry, made once and shown modally.
    void FilePrintExecute();
    // The XML view of the current project's root (made on first use, kept), refreshed under the XML stream purpose.
    void ShowXMLExecute();
    // The XML view once it was made (else null).
    TXMLViewFrm* XMLView() const noexcept;
    // The network-device dialog with the caption "Available VAQ Devices", flags 1.
    void ViewMaintenanceExecute();
    // The logic watch window of the window registry, made once and kept.
    void LogicWatchesExecute();
    // The selected console leaves the wizard mode ("WizType" 0) inside a project change.
    void actnStartWizardModeExecute();
    // The device of the project tree's selection (the first one above it); null.
    Pxd_ns::IBaseDevice* TreeSelectedDevice();
    // After the warning answered Yes, the tree's device compresses its logic space; the result is said.
    void CompressLogicSpaceExecute();
    // The tree's device checks its P-fader objects against its physical faders.
    void RebuildPFadersExecute();
    // The selected device's fitting brought up to date, its fitter's graph written (shown with Shift).
    void ActnGraphVizExecute(bool Shift);
    // The hardware database's image cache cleared inside a project change.
    void ActnHWDBClearImgCacheExecute();
    // The 10.3 repairs on the selected device, by action name.
    void Upgrade10_3Execute(const UnicodeString& Action);
    // The 10.3 readiness check: old check messages removed, the project checked, "Ready_10_3" set, the messages
    // controller refreshed and shown (message 1229); the project's readiness.
    bool Check10_3();
    // The check again when the project is ready already.
    void Recheck10_3();
    // The check as one undo operation "Convert/Check 10.3", then its result said.
    void FileConvertPX10_3Execute();
    // The undo-state handler (source, step name, kind).
    void OnUndoChange(Bo_ns::IUndoManager* Source, const UnicodeString& StepName, uint16_t Kind);
    // The handler registered with the active project's undo manager, or taken from the one it was registered with.
    void RegisterUndoHandler();
    void UnregisterUndoHandler();
    Bo_ns::IUndoManager* UndoSource() const noexcept { return FUndoSource; }
    // ---- export commands
    // "Export as new NA2", "Export as new NB2", "Export as new Didadiruze Wizard" (the NA2 export): the selected
    // device as a new wizard configuration.
    void FileExportNAConfigExecute();
    void FileExportNBConfigExecute();
    void FileExportDidadiruzeExecute();
    // The export of the three commands (kind 1: NA2 and Didadiruze, 3: NB2).
    void ExportAsNewConfig(uint8_t Kind);
    // The project as JSON beside its file (".JP9"); a project without folder is said and nothing is written.
    void ExportAsJSONExecute();
    // The device's list of non-unique logic ids, de-duplicated when asked, shown in the desktop's viewer.
    void FileExportDoubleLogicsExecute();
    // Opens the file in the desktop's viewer; a start that failed is said.
    bool OpenInViewer(const UnicodeString& FileName);
    // How the viewer of the list is started; tests put their own here.
    void SetViewerStarter(Vaqutil_ns::TProcessStarter Starter) { FViewerStarter = std::move(Starter); }

private:
    void closeEvent(QCloseEvent* Event) override;
    void WireFileCommands();
    void WireDeviceCommands();
    void WireMenuCommands();
    IPXToolWindow* RegistryWindow(const UnicodeString& Name);
    void RefreshMessagesController();
    Pxd_ns::TPXProjectManager* DeviceManager();
    // The project manager when the project may be replaced (the active frame may be left, the changes are saved or
    // given up); null otherwise.
    Pxd_ns::IPXProjectManager* ManagerToReplaceProject();
    void ArmAutoSave();
    // The newer recovery file of the project file when the user takes it (the question 0x61020043); empty otherwise.
    UnicodeString OfferRecovery(const UnicodeString& ProjectFile);
    // Opens the file as the project (the open's steps after the file was chosen); true when it was opened.
    bool OpenProjectFile(Pxd_ns::IPXProjectManager& Manager, const UnicodeString& Name);
    void RemoveRecoveredFile();
    void WireEvents();
    void BuildLayout();
    void BuildToolBar();
    QWidget* Panel(const char* Name, QWidget* Parent);
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    void Mark(const UnicodeString& Text);
    bool OnSomeScreen(const TPXFormPlacement& Placement) const;
    void PickerEvent(const char16_t* Name, void* Link, void* Requester, bool Show, bool TakesSettings);
    void ShowToolWindow(IPXToolWindow& Tool);
    void PlaceToolWindow(QWidget& Window) const;
    void EnableShowCommands();
    void CleanUpStep(const char16_t* Step);
    std::unique_ptr<IPXToolWindow> TakeWindow(const UnicodeString& Name);

    Platform::TActionList FActions;
    HWND FHandle = 0;
    TPX5App* FApp = nullptr;
    QToolBar* FToolBar = nullptr;
    QLabel* FStatusModified = nullptr;
    QLabel* FStatusHardware = nullptr;
    QLabel* FTopicLabel = nullptr;
    QTabWidget* FToolPages = nullptr;
    uint32_t FAutoSaveMs = 60000;
    bool FAutoSaveActive = false;
    bool FStartOfferPending = false;
    UnicodeString FRecoveredFrom;
    // The recent-file items with their actions, and the separator that ends them.
    Platform::TActionList FRecentActions;
    std::vector<QAction*> FRecentItems;
    QAction* FRecentEnd = nullptr;
    std::unique_ptr<Vaqforms_ns::IVAQScreens> FDesktop;
    Vaqforms_ns::IVAQScreens* FScreens = nullptr;
    std::vector<UnicodeString> FMarks;
    // The windows kept, in the order they came.
    std::vector<std::pair<UnicodeString, std::unique_ptr<IPXToolWindow>>> FWindows;
    TPXMainHooks FHooks;
    std::unique_ptr<Vaqinfo_ns::TProgressDlg> FProgress;
    bool FProgressRunning = false;
    int32_t FProcessing = 0;
    int64_t FWritingTotal = 0;
    uint64_t FLastProcessMs = 0;
    bool FProcessedOnce = false;
    int FFittingUpdates = 0;
    bool FCloseWaiting = false;
    bool FCleanedUp = false;
    double FScale = 1.0;
    Vaqapp::IVAQAppService* FOpenGLService = nullptr;
    bool FOpenGLQueried = false;
    // The undo manager the undo-state handler is registered with.
    Bo_ns::IUndoManager* FUndoSource = nullptr;
    TPXDiaryMaker FDiaryMaker;
    Vaqutil_ns::TProcessStarter FViewerStarter;
    // The screen a window not yet shown was placed on, with the geometry it was found for.
    QPointer<QScreen> FPlacedScreen;
    QRect FPlacedGeometry;
    QPointer<TXMLViewFrm> FXMLView;
};

// Binds "History ..." to the main window's diary command (after the project view windows bound theirs).
void InstallDiaryCommand(TPXMainForm& Form);

} // namespace Plexor_ns
