// The main window's reactions: the application's events, the window messages it takes, the progress of long
// operations, the status bar, the options and the clean-up after the loop.
#include "PXMainForm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

namespace Plexor_ns {

namespace {

constexpr uint32_t LogShutdown = 0x105;
constexpr uint32_t LogProcessFailure = 0x4002;
constexpr int64_t ProcessIntervalMs = 20;
constexpr int32_t ProjectChangeBegin = 1;
constexpr int32_t ProjectChangeEnd = 3;
constexpr LRESULT CacheDone = 100;
constexpr LRESULT CacheFailed = 101;
// The device messages the active frame takes.
constexpr uint32_t DeviceMessages[] = {0xFE000003, 0xFE000004, 0xFE000008};
// The longest link text read: two numbers and a comma need far less.
constexpr size_t LinkTextLimit = 64;

// A field of a link text as a 32-bit number; 0 when missing or not a number.
int32_t LinkField(std::u16string_view Field) {
    while (!Field.empty() && Field.front() == u' ')
        Field.remove_prefix(1);
    while (!Field.empty() && Field.back() == u' ')
        Field.remove_suffix(1);
    bool Negative = false;
    if (!Field.empty() && (Field.front() == u'-' || Field.front() == u'+')) {
        Negative = Field.front() == u'-';
        Field.remove_prefix(1);
    }
    if (Field.empty() || Field.size() > 10)
        return 0;
    int64_t Value = 0;
    for (const char16_t C : Field) {
        if (C < u'0' || C > u'9')
            return 0;
        Value = Value * 10 + (C - u'0');
    }
    if (Negative)
        Value = -Value;
    return Value < INT32_MIN || Value > INT32_MAX ? 0 : static_cast<int32_t>(Value);
}

} // namespace

void TPXMainForm::WireEvents() {
    TPX5AppEvents& Events = FApp->Events();
    Events.OnStartup = [this] { HandleStartup(); };
    Events.OnDeviceMessage = [this](uint32_t ID, void* Message) {
        if (std::find(std::begin(DeviceMessages), std::end(DeviceMessages), ID) == std::end(DeviceMessages))
            return;
        void* Frame = FHooks.ActiveFrame ? FHooks.ActiveFrame() : nullptr;
        if (Frame != nullptr && FHooks.HandleDeviceMessage)
            FHooks.HandleDeviceMessage(Frame, ID, Message);
    };
    Events.OnDevicesChange = [this](IPXDeviceDiscovery*) {
        if (FHooks.DevicesChange)
            FHooks.DevicesChange();
    };
    Events.OnShowObject = [this](EC_ns::IVAQEditController*, Bo_ns::IBlockObject* Object) {
        if (Object != nullptr && FHooks.NavigateTo)
            FHooks.NavigateTo(Object);
        if (FHooks.ShowFrame)
            FHooks.ShowFrame(FApp->GetCurrentObject(0));
    };
    // Before a delete (action 7) the windows outside the controllers let go of what goes.
    Events.OnControllerAction = [this](EC_ns::IVAQEditController*, uint8_t State, int32_t ActionID) {
        if (State == 2 && ActionID == 7 && FHooks.DeinitNoneControllerGUIControls)
            FHooks.DeinitNoneControllerGUIControls();
        // The logic picker's background build reads the project: it stops before any action begins.
        if (State == 1)
            if (IPXToolWindow* Picker = ToolWindow(LogicSourcesWindowName))
                Picker->ProjectChange(true);
    };
    Events.OnCenterObject = [](Bo_ns::IBlockObject*) {};
    Events.OnProgress = [this](bool Start, bool Determinate, const UnicodeString& Caption) {
        if (Start)
            BeginProgress(Caption, Determinate);
        else
            EndProgress();
    };
    Events.OnProjectChangeControl = [this](int32_t Kind) { return OnProjectChangeControl(Kind); };
    // An action that changes what the DSP fitting needs (by its unique id: the controller's type id and the action
    // id, 16 bits each) updates the fitting bars; the status follows every change.
    Events.OnObjectsModified = [this](EC_ns::IVAQEditController* Controller, void* Parameters) {
        if (Controller != nullptr && Parameters != nullptr && FApp != nullptr) {
            const auto* Done = static_cast<const EC_ns::TVAQEditCtrlDragObject*>(Parameters);
            const uint32_t UniqueID =
                (Controller->GetKind() & 0xFFFFu) << 16 | (static_cast<uint32_t>(Done->ActionID) & 0xFFFFu);
            if (FApp->IsDSPUpdateFittingAction(UniqueID, Parameters))
                UpdateFittingBars();
        }
        UpdateStatus();
    };
    // The source pickers, when their windows exist: pointed at the link's target, shown on request.
    Events.OnShowLogicSources = [this](void* Link, void* Requester, bool Show) {
        PickerEvent(LogicSourcesWindowName, Link, Requester, Show, true);
    };
    Events.OnShowAudioSources = [this](void* Link, void* Requester, bool Show) {
        PickerEvent(AudioSourcesWindowName, Link, Requester, Show, true);
    };
    Events.OnShowPotSources = [this](void* Link, void* Requester, bool Show) {
        PickerEvent(PotSourcesWindowName, Link, Requester, Show, false);
    };
    Events.OnResetSourceTarget = [this](int32_t Kind, void* Target, void* LinkField) {
        const char16_t* Name = Kind == 1   ? AudioSourcesWindowName
                               : Kind == 2 ? LogicSourcesWindowName
                               : Kind == 3 ? PotSourcesWindowName
                                           : nullptr;
        if (IPXToolWindow* Picker = Name != nullptr ? ToolWindow(Name) : nullptr)
            Picker->ReleaseLinkTarget(Target, LinkField);
    };
}

LRESULT TPXMainForm::OnProjectChangeControl(int32_t Kind) {
    switch (Kind) {
    case ProjectChangeBegin:
        // The manager of the project that goes never reaches the undo-state handler again.
        UnregisterUndoHandler();
        if (FHooks.PreProjectChange)
            FHooks.PreProjectChange();
        UpdateFittingBars();
        return 50;
    case 2:
        return 103;
    case ProjectChangeEnd:
        if (FHooks.ProjectChange)
            FHooks.ProjectChange();
        UpdateFittingBars();
        return 50;
    default:
        return 102;
    }
}

LRESULT TPXMainForm::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT: {
        // Slot 0: the tree's first selected object; slot 1: its device.
        Bo_ns::IBlockObject* Selected = FHooks.SelectedObject ? FHooks.SelectedObject() : nullptr;
        Bo_ns::IBlockObject* Device = nullptr;
        for (Bo_ns::IBlockObject* Object = Selected; Object != nullptr && Device == nullptr;
             Object = Object->GetParent())
            if (dynamic_cast<Pxd_ns::IBaseDevice*>(Object) != nullptr)
                Device = Object;
        if (WParam != 0)
            *reinterpret_cast<Bo_ns::IBlockObject**>(WParam) = Selected;
        if (LParam != 0)
            *reinterpret_cast<Bo_ns::IBlockObject**>(LParam) = Device;
        return 0;
    }
    case VAQ_WM_FRAME_MODIFIED:
        UpdateStatus();
        return 0;
    case WM_TIMER:
        if (WParam == AutoSaveTimerID)
            OnAutoSaveTimer();
        return 0;
    case VAQ_WM_PX5MAIN_LINK_TEXT: {
        if (WParam == 0)
            return 0;
        // A text of two comma-separated numbers; only its start is read.
        const auto* Text = reinterpret_cast<const char16_t*>(WParam);
        size_t Length = 0;
        while (Length < LinkTextLimit && Text[Length] != u'\0')
            ++Length;
        const std::u16string_view View(Text, Length);
        const size_t Comma = View.find(u',');
        const int32_t Link = LinkField(View.substr(0, Comma));
        const int32_t Option = Comma == std::u16string_view::npos ? 0 : LinkField(View.substr(Comma + 1));
        ::PostMessage(FHandle, VAQ_WM_PX5MAIN_LINK, static_cast<WPARAM>(static_cast<uint32_t>(Link)),
                      static_cast<LPARAM>(Option));
        return 0;
    }
    case VAQ_WM_PX5MAIN_LINK:
        if (WParam == 1)
            ShowOptions(static_cast<int32_t>(LParam));
        else
            Vaqinfo_ns::InfoFormatter().DisplayMessage(0,
                                                       Platform::Format(u"Unable to process LinkID(%u), Option(%u)",
                                                                        static_cast<uint32_t>(WParam),
                                                                        static_cast<uint32_t>(LParam)),
                                                       u"O");
        return 1;
    case VAQ_WM_PX5MAIN_REFRESH_FRAME: {
        Bo_ns::IBlockObject* Object = FApp != nullptr ? FApp->GetCurrentObject(106) : nullptr;
        UpdateFittingBars();
        if (FHooks.ShowFrame)
            FHooks.ShowFrame(Object);
        return 0;
    }
    case VAQ_WM_PX5MAIN_HWDB_CACHE: {
        const HWND AppWindow = FApp != nullptr ? FApp->GetHandle() : 0;
        switch (WParam) {
        case 1:
            ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, ProjectChangeBegin, 0);
            return CacheDone;
        case 2:
            return !FHooks.ClearImageCache || FHooks.ClearImageCache() ? CacheDone : CacheFailed;
        case 3:
            ::SendMessage(AppWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, ProjectChangeEnd, 0);
            return CacheDone;
        default:
            return CacheFailed;
        }
    }
    case VAQ_WM_PX5MAIN_REIMPORT_HWDB:
        if (!FHooks.ReimportHWDB)
            return 0;
        FHooks.ReimportHWDB();
        return 1;
    case VAQ_WM_FRAME_TOPIC_CHANGED: {
        void* Frame = FHooks.ActiveFrame ? FHooks.ActiveFrame() : nullptr;
        if (Frame != nullptr && reinterpret_cast<void*>(WParam) == Frame && FHooks.TopicText)
            FTopicLabel->setText(Vaqforms_ns::ToQString(FHooks.TopicText(Frame)));
        return 0;
    }
    case Vaqapp::VAQ_WM_EC_DATA_CHANGED:
        if (FHooks.UpdateToolTabCaptions)
            FHooks.UpdateToolTabCaptions();
        return 0;
    case Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY: {
        const auto* Record = reinterpret_cast<const int32_t*>(WParam);
        if (Record != nullptr && Record[1] == 4)
            UpdateFittingBars();
        return 0;
    }
    default:
        return 0;
    }
}

bool TPXMainForm::SetProjectCommand(const UnicodeString& Name, std::function<void()> Handler) {
    Platform::TCustomAction* Command = Action(Name);
    if (Command == nullptr)
        return false;
    Command->OnExecute = [this, Handler = std::move(Handler)](Platform::TCustomAction*) {
        // During an open, save or transfer another command would free the views and the project under it.
        if (IsBusy()) {
            VAQLog(LogShutdown, u"TPXMainForm - a command waits for the running operation");
            return;
        }
        if (Handler)
            Handler();
    };
    return true;
}

void TPXMainForm::ShowOptions(int32_t Page) {
    const int32_t Shown = Page >= 0 && Page < FHooks.OptionsPageCount ? Page : 0;
    if (!FHooks.ShowOptionsDialog || !FHooks.ShowOptionsDialog(Shown))
        return;
    if (FApp != nullptr && FApp->GetSettings() != nullptr)
        FApp->GetSettings()->Save();
    OnOptionsChanged();
}

void TPXMainForm::UpdateStatus() {
    bool Modified = false;
    if (FApp != nullptr)
        if (auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()))
            Modified = Manager->IsModified();
    FStatusModified->setText(Modified ? QStringLiteral("Project modified") : QString());
    bool Newer = false;
    if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr())
        Newer = Database->GetActiveVersion() < Database->GetNewestDataSet();
    FStatusHardware->setText(Newer ? QStringLiteral("Updated hardware info available") : QString());
}

QString TPXMainForm::StatusText(int Panel) const {
    return Panel == 1 ? FStatusModified->text() : Panel == 2 ? FStatusHardware->text() : QString();
}

void TPXMainForm::UpdateFittingBars() {
    ++FFittingUpdates;
    // The fitting resources show for a console whose wizard type is not 1.
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    const bool Console = Device != nullptr && Device->GetDeviceKind() == 7 && !Device->IsWizType1();
    if (QWidget* Resources = findChild<QWidget*>(QStringLiteral("PanelResources")))
        Resources->setVisible(Console);
    IPXToolWindow* Fitting = ToolWindow(FittingWindowName);
    if (Fitting != nullptr && Fitting->Window()->isVisible())
        Fitting->PointAt(dynamic_cast<Bo_ns::IBlockObject*>(Device));
}

void TPXMainForm::BeginProgress(const UnicodeString& Caption, bool Determinate) {
    if (!FProgress) {
        FProgress = std::make_unique<Vaqinfo_ns::TProgressDlg>(this);
        FProgress->SetProgressMessageViewActive(true);
        FProgress->SetProgressClipboardVisible(true);
    }
    FProgressRunning = true;
    FProcessedOnce = false;
    FProgress->Start(Caption, !Determinate, false, false, Determinate, 0);
    FProgress->SetProgress(Determinate ? 1000 : 0, 0);
    for (const char16_t* Name : {u"TransferLoadToDevice", u"TransferLoadToDeviceForced", u"TransferLoadFromDevice"})
        if (Platform::TCustomAction* Item = Action(Name))
            Item->Enabled = false;
    Vaqforms_ns::WindowActionBinding().SyncItems();
}

void TPXMainForm::EndProgress() {
    FProgressRunning = false;
    if (FProgress)
        FProgress->Stop();
    // A close asked for while the operation ran comes now.
    if (FCloseWaiting) {
        FCloseWaiting = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TPXMainForm::LoadProgress(bool Writing, int64_t Total, int64_t Position) {
    if (Writing)
        Total = FWritingTotal;
    if (FProgress) {
        const auto Clamp = [](int64_t Value) {
            return static_cast<uint32_t>(std::clamp<int64_t>(Value, 0, UINT32_MAX));
        };
        const uint32_t Shown =
            std::max(Clamp(Position), static_cast<uint32_t>(std::max(0, FProgress->LastProgressValue())));
        FProgress->SetProgress(Clamp(Total), Shown);
    }
    // Events are handled on the first and the last call, and between at most every 20 ms of the message clock.
    const uint64_t Now = Platform::MessageClockMs();
    const bool Last = Total > 0 && Position >= Total;
    if (FProcessedOnce && !Last && Now - FLastProcessMs < ProcessIntervalMs)
        return;
    FProcessedOnce = true;
    FLastProcessMs = Now;
    ++FProcessing;
    try {
        QApplication::processEvents();
    } catch (...) {
        VAQLog(LogProcessFailure, u"Exception caught while Application->ProcessMessages()!");
    }
    --FProcessing;
}

void TPXMainForm::LoadProgress(Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Position) {
    LoadProgress(Sender != nullptr && Sender->GetState() == Bo_ns::bfsWriting, Total, Position);
}

void TPXMainForm::SetAnalysis(const Bo_ns::TResultAnaFilter& Result) noexcept {
    FWritingTotal = Result.ObjectsTotal();
}

void TPXMainForm::closeEvent(QCloseEvent* Event) {
    // A long operation runs: the close waits for its end.
    if (IsBusy()) {
        FCloseWaiting = true;
        Event->ignore();
        return;
    }
    if (FHooks.CheckModified && !FHooks.CheckModified()) {
        Event->ignore();
        return;
    }
    Event->accept();
}

void TPXMainForm::CleanUpStep(const char16_t* Step) {
    VAQLog(LogShutdown, u"TPXMainForm::CleanUp - %s", Step);
}

void TPXMainForm::CleanUp() {
    if (FCleanedUp)
        return;
    FCleanedUp = true;
    ::KillTimer(FHandle, AutoSaveTimerID);
    FAutoSaveActive = false;
    UnregisterUndoHandler();
    CleanUpStep(u"views freed");
    if (FHooks.FreeViews)
        FHooks.FreeViews(false);
    CleanUpStep(u"project change begun");
    if (FApp != nullptr)
        ::SendMessage(FApp->GetHandle(), Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, ProjectChangeBegin, 0);
    CleanUpStep(u"tool windows freed");
    for (const UnicodeString& Name : CleanUpFirstWindows())
        TakeWindow(Name).reset();
    CleanUpStep(u"placement saved, projects released");
    if (FApp != nullptr && FApp->GetSettings() != nullptr)
        FApp->GetSettings()->SaveFormPlacement(*this);
    if (FApp != nullptr)
        if (auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()))
            Manager->CloseProjects();
    CleanUpStep(u"analysis dropped");
    FWritingTotal = 0;
    CleanUpStep(u"other windows freed");
    while (!FWindows.empty()) {
        std::unique_ptr<IPXToolWindow> Last = std::move(FWindows.back().second);
        FWindows.pop_back();
        Last.reset();
    }
    CleanUpStep(u"renderer service released");
    if (FApp != nullptr && FOpenGLService != nullptr)
        FApp->ReleaseService(FOpenGLService, Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID());
    FOpenGLService = nullptr;
    CleanUpStep(u"application let go");
    if (FApp != nullptr) {
        FApp->SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY, FHandle, false, false);
        FApp->Events() = TPX5AppEvents{};
        FApp->SetOnProjectReleasing(nullptr);
        FApp->SetMainWindow(nullptr);
    }
    FApp = nullptr;
    EnableShowCommands();
}

} // namespace Plexor_ns
